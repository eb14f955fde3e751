#pragma once
// The dog. For now it holds the dogs' shared movement tuning, which the game settings carry as
// one record (`dogConfig`) that every dog state reads.
#include <cstdint>

#include "engine/core/component.hpp"

class Dog : public engine::Component {
 public:
  enum class MovementType : int32_t { Direct = 0, Breadcrumbs = 1 };

  struct DogConfig {
    float maxSpeed = 6;          // speed cap; base of the steering maximum velocity
    float acceleration = 20;     // following: speed gained per second
    float stopDistance = 1.5f;   // following, direct: distance under which the dog brakes
    float arriveDistance = 0.5f; // following, breadcrumbs: a breadcrumb counts as reached
    float rotationSpeed = 10;    // following: turn interpolation rate
    float sizeVariation = 0.2f;  // creation: random shrink of the dog
    float distanceToParent = 1.5f;  // following, breadcrumbs: gap kept to the link in front
    MovementType movementType = MovementType::Breadcrumbs;
  };
};
