#pragma once
// A flat square of 10 x 10 units in its object's local x-z plane, facing local +y, scaled with
// its object along x and z. It is solid below its surface: a slab half a unit thick, so that
// fast bodies do not tunnel through it. Its bounds are those of the surface alone.
#include "engine/physics/collider.hpp"

namespace engine {

class PlaneCollider : public Collider {
 public:
  static constexpr float kSide = 10;
  static constexpr float kThickness = 0.5f;

  ColliderShape Shape(const Vec3& lossyScale) const override;
  Bounds WorldBounds() const override;
};

}  // namespace engine
