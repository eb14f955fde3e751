/*
 * Turns the distance to a target into a wanted ground velocity, then asks for the acceleration
 * that would reach it in a short fixed time, capped by the settings. It keeps no state between
 * steps, so the target may move at any time.
 */
#include "engine/steering/arrive_mover.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_builder.hpp"

namespace engine {
namespace {
// How soon the body should match the wanted velocity; shorter is snappier, up to the
// acceleration limit.
constexpr float kTimeToTarget = 0.1f;
}  // namespace

bool ArriveMover::HasArrived() const {
  const auto* settings = GetComponent<SteeringSettings>();
  const float radius = settings ? settings->targetRadius : SteeringSettings::kDefaultTargetRadius;
  return Flat(targetPosition - transform().Position()).Length() <= radius;
}

SteeringRequest ArriveMover::Steer(const SteeringBody& body, const SteeringSettings& s) {
  const Vec3 toTarget = Flat(targetPosition - body.Position());
  const float distance = toTarget.Length();
  const Vec3 velocity = Flat(body.Velocity());
  Vec3 wanted;
  if (distance <= s.targetRadius) {
    if (s.stopAtTarget) return {{}, true};
  } else {
    float speed = s.maxVelocity;
    // Falls in proportion to distance: with a maximum of 3.5 and a slow radius of 2, a target 1
    // away gives 1.75.
    if (distance < s.slowRadius) speed *= distance / s.slowRadius;
    wanted = toTarget / distance * speed;
  }
  // Inside the target radius the wanted velocity is still zero, so this becomes a braking request.
  Vec3 acceleration = (wanted - velocity) / kTimeToTarget;
  if (acceleration.Length() > s.maxAcceleration) acceleration = acceleration.Normalized() * s.maxAcceleration;
  return {acceleration, false};
}

}  // namespace engine

PAWTRAIL_REFLECT(engine::ArriveMover, "ArriveMover") {
  t.Base<engine::SteeringBehaviour>();
  t.Field("targetPosition", &engine::ArriveMover::targetPosition);
}
