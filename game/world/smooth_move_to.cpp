/*
 * Starts a world-space move tween with the component's ease; it keeps no handle to the tween, so
 * nothing here can stop a move once begun.
 */
#include "game/world/smooth_move_to.hpp"

#include "engine/reflect/type_builder.hpp"
#include "engine/tween/tweens.hpp"

void SmoothMoveTo::Transition(const engine::Vec3& target, float duration) {
  engine::Tweens::MoveTo(transform(), target, duration).SetEase(_ease);
}

void SmoothMoveTo::Describe(engine::TypeBuilder<SmoothMoveTo>& t) {
  t.Base<engine::Component>();
  t.Field("_ease", &SmoothMoveTo::_ease);
}

PAWTRAIL_REFLECT(SmoothMoveTo, "SmoothMoveTo") { SmoothMoveTo::Describe(t); }
