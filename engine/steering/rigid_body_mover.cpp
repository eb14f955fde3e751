/*
 * Runs one steering step per physics step: find the body and the parts, sum the requests, limit
 * the speed, turn the body, then let it integrate. The body and the component pointers are cached
 * between steps; each is looked up again when it no longer holds.
 */
#include "engine/steering/rigid_body_mover.hpp"

#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"
#include "engine/reflect/type_builder.hpp"
#include "engine/steering/steering_behaviour.hpp"

namespace engine {
namespace {
// Below this speed the heading is noise; the body keeps the way it faces.
constexpr float kTurnMinSpeed = 0.05f;
}  // namespace

SteeringBody* RigidBodyMover::Body() {
  if (!_body || !_body->IsAlive()) _body = SteeringBodies::For(sceneObject());
  return _body.get();
}

void RigidBodyMover::FindParts() {
  const SceneObject& o = sceneObject();
  // The version changes with the object's components, so the raw pointers are used only while the
  // set they came from stands.
  if (_partsFound && _partsVersion == o.ComponentsVersion()) return;
  _settings = o.GetComponent<SteeringSettings>();
  _behaviours.clear();
  // Without settings the behaviour list stays empty. OnPhysicsStep relies on this: its loop and
  // the steered block dereference the settings unchecked.
  if (_settings) o.GetComponents(_behaviours);
  _partsVersion = o.ComponentsVersion();
  _partsFound = true;
}

void RigidBodyMover::OnPhysicsStep() {
  SteeringBody& body = *Body();
  const float dt = Time::FixedDeltaTime();
  FindParts();
  const SteeringSettings* settings = _settings;
  const std::vector<SteeringBehaviour*>& behaviours = _behaviours;
  if (!settings && !_warnedNoSettings) {
    _warnedNoSettings = true;
    Log::Warning("RigidBodyMover on " + sceneObject().Name() + " has no SteeringSettings; it does not steer", this);
  }

  SteeringRequest total;
  bool steered = false;
  for (SteeringBehaviour* b : behaviours) {
    if (!b->IsActiveAndEnabled()) continue;
    SteeringRequest r = b->Steer(body, *settings);
    total.acceleration += Flat(r.acceleration);
    total.stop = total.stop || r.stop;
    steered = true;
  }
  if (steered) {
    const Vec3 v = body.Velocity();
    // One stop request overrides the accelerations of all the others for this step.
    Vec3 ground = total.stop ? Vec3{} : Flat(v) + total.acceleration * dt;
    if (ground.Length() > settings->maxVelocity) ground = ground.Normalized() * settings->maxVelocity;
    // The vertical speed is passed through, so falling and jumping carry on.
    body.SetVelocity({ground.x, v.y, ground.z});
    const float speed = ground.Length();
    if (speed > kTurnMinSpeed) {
      Quat heading = Quat::LookRotation(ground / speed);
      // With a turn speed of 5 and a step of 0.02 s, a tenth of the remaining turn is made; the
      // clamp prevents turning past the heading.
      body.SetRotation(Quat::Slerp(body.Rotation(), heading, Clamp01(settings->turnSpeed * dt)));
    }
  }
  // Runs even when nothing steered, so a velocity set from elsewhere still moves a
  // transform-driven body.
  body.Integrate(dt);
}

}  // namespace engine

PAWTRAIL_REFLECT(engine::RigidBodyMover, "RigidBodyMover") { t.Base<engine::Component>(); }
