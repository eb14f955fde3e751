#pragma once
// A half-line in world space: screen-point rays from cameras, ray casts into physics.
#include "engine/core/math.hpp"

namespace engine {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
};

}  // namespace engine
