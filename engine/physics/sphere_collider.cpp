/*
 * Gives physics a sphere that stays round under uneven scale.
 */
#include "engine/physics/sphere_collider.hpp"

#include <algorithm>

#include "engine/reflect/type_builder.hpp"

namespace engine {

ColliderShape SphereCollider::Shape(const Vec3& s) const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Sphere;
  // Absolute values keep the radius from going negative under mirrored scale: 0.5 at scale (1, -3,
  // 2) gives 1.5.
  shape.radius = std::fabs(radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  return shape;
}

}  // namespace engine

PAWTRAIL_REFLECT(engine::SphereCollider, "SphereCollider") {
  t.Base<engine::Collider>();
  t.Field("radius", &engine::SphereCollider::radius);
}
