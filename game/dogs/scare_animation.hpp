#pragma once
// Scared and fleeing dogs stand through the scare animation and start running as it ends: when
// the base layer is blending towards "Idle" or "Walk".
#include "engine/anim/animator.hpp"

inline bool ScareAnimationEnding(const engine::Animator* animator) {
  if (!animator || !animator->IsInTransition()) return false;
  const std::string& next = animator->DestinationStateName();
  return next == "Idle" || next == "Walk";
}
