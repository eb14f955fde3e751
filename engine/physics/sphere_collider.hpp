#pragma once
// A sphere; its radius grows with the largest axis of its object's scale.
#include "engine/physics/collider.hpp"

namespace engine {

class SphereCollider : public Collider {
 public:
  SphereCollider() { ShapeReads(radius); }

  float radius = 0.5f;

  ColliderShape Shape(const Vec3& lossyScale) const override;
};

}  // namespace engine
