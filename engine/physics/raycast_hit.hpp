#pragma once
// One hit of a ray or box cast. The pointers stay valid until the collider leaves the world.
#include "engine/core/math.hpp"

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body the collider moves with, if any
  Vec3 point;                      // world position of the hit (the cast shape's first touch for box casts)
  Vec3 normal;                     // surface normal at the hit, facing the cast
  float distance = 0;              // along the cast direction from its origin
};

}  // namespace engine
