#pragma once
// Steers towards a target position: full speed from afar, slowing inside the slow radius, and
// arrived inside the target radius, where it zeroes the velocity (stop at target) or brakes.
// Distances are measured over the ground (x and z).
#include "engine/steering/steering_behaviour.hpp"

namespace engine {

class ArriveMover : public SteeringBehaviour {
 public:
  Vec3 targetPosition;

  // True while the object is within the target radius of the target, enabled or not.
  bool HasArrived() const;

  SteeringRequest Steer(const SteeringBody& body, const SteeringSettings& settings) override;
};

}  // namespace engine
