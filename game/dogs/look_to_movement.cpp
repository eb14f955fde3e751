/*
 * Each frame the object's forward axis is set from the velocity of the body found at creation.
 */
#include "game/dogs/look_to_movement.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/reflect/type_builder.hpp"

PAWTRAIL_REFLECT(LookToMovement, "LookToMovement") { t.Base<engine::Component>(); }

void LookToMovement::OnCreate() { _rigidbody = GetComponent<engine::Rigidbody>(); }

void LookToMovement::OnFrame() {
  engine::Rigidbody* body = _rigidbody.Get();
  if (!body) return;
  const engine::Vec3 v = body->Velocity();
  // A zero velocity has no direction, so a standing object keeps its last heading.
  if (v != engine::Vec3{}) transform().SetForward(v.Normalized());
}
