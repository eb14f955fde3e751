#pragma once
// A box of `size` (local units, scaled with its object) centred on `center`.
#include "engine/physics/collider.hpp"

namespace engine {

class BoxCollider : public Collider {
 public:
  BoxCollider() { ShapeReads(size); }

  Vec3 size{1, 1, 1};

  ColliderShape Shape(const Vec3& lossyScale) const override;
};

}  // namespace engine
