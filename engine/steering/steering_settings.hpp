#pragma once
// The limits and radii the steering movers on the same object work with.
#include "engine/core/component.hpp"

namespace engine {

class SteeringSettings : public Component {
 public:
  static constexpr float kDefaultTargetRadius = 0.5f;

  float maxVelocity = 3.5f;      // units per second, horizontal
  float maxAcceleration = 10;    // units per second per second
  float turnSpeed = 5;           // share of the remaining turn made per second (fraction × dt)
  float targetRadius = kDefaultTargetRadius;  // arrived while this close to the target
  float slowRadius = 2;          // slows down inside this distance
  bool stopAtTarget = false;     // on arrival the velocity is zeroed; otherwise the body brakes
};

}  // namespace engine
