#pragma once
// A steering behaviour asks for a change of horizontal velocity each physics step; the
// RigidBodyMover on the same object sums the requests of the enabled behaviours and applies
// them within the limits of the object's SteeringSettings.
#include "engine/core/component.hpp"
#include "engine/steering/steering_body.hpp"
#include "engine/steering/steering_settings.hpp"

namespace engine {

struct SteeringRequest {
  Vec3 acceleration;  // horizontal, units per second per second
  bool stop = false;  // zero the horizontal velocity now
};

class SteeringBehaviour : public Component {
 public:
  virtual SteeringRequest Steer(const SteeringBody& body, const SteeringSettings& settings) = 0;
};

// The horizontal part of a vector: steering moves bodies over the ground and leaves the
// vertical to gravity, jumps and the ground itself.
constexpr Vec3 Flat(const Vec3& v) { return {v.x, 0, v.z}; }

}  // namespace engine
