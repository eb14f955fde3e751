#pragma once
// Scared and fleeing dogs stand through the scare animation and start running as it ends: when
// the base layer leaves "Scare" for "Idle" or "Walk". Only the scare's own way out counts: a dog
// hit while its animation was already blending from walking to standing still jumps first. A
// dog whose animation never shows the scare (no animator, or one without the way there) does not
// wait for it.
//
//   _scare.Start();                                          // entry, after SetTrigger("Scare")
//   if (_scare.Ending(animator)) dog->SteeringArriveEnable(true);   // every step
#include "engine/anim/animator.hpp"

class ScareAnimation {
 public:
  // Animator updates to wait for the scare to show before giving up on it.
  static constexpr int kFramesToShow = 3;

  void Start() {
    _seen = false;
    _framesWaited = 0;
  }

  bool Ending(const engine::Animator* animator) {
    if (!animator) return true;
    const std::string& current = animator->CurrentStateName();
    const bool inTransition = animator->IsInTransition();
    const bool toScare = inTransition && animator->DestinationStateName() == "Scare";
    if (current == "Scare" || toScare) _seen = true;
    if (!_seen) return ++_framesWaited > kFramesToShow;
    if (toScare) return false;
    if (current != "Scare") return true;
    if (!inTransition) return false;
    const std::string& next = animator->DestinationStateName();
    return next == "Idle" || next == "Walk";
  }

 private:
  bool _seen = false;
  int _framesWaited = 0;
};
