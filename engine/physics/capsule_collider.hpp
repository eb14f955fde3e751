#pragma once
// A capsule along one local axis: `height` is its whole length, caps included; the radius grows
// with the larger of the two other axes of its object's scale.
#include "engine/physics/collider.hpp"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() { ShapeReads(radius, height, direction); }

  enum class Axis { X, Y, Z };

  float radius = 0.5f;
  float height = 2;
  Axis direction = Axis::Y;

  ColliderShape Shape(const Vec3& lossyScale) const override;
};

}  // namespace engine
