/*
 * Builds the box solid from the authored size and the object's scale, and registers the size field
 * for reflection.
 */
#include "engine/physics/box_collider.hpp"

#include "engine/reflect/type_builder.hpp"

namespace engine {

ColliderShape BoxCollider::Shape(const Vec3& s) const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Box;
  // Signs drop out: size 2 at scale -3 gives 3.
  shape.halfExtents = {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f};
  return shape;
}

}  // namespace engine

PAWTRAIL_REFLECT(engine::BoxCollider, "BoxCollider") {
  t.Base<engine::Collider>();
  t.Field("size", &engine::BoxCollider::size);
}
