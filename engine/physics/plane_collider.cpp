/*
 * Describes a flat ground square to physics as a thin box, and to bounds users as the surface
 * alone, both sized from the object's x and z scale.
 */
#include "engine/physics/plane_collider.hpp"

#include "engine/core/transform.hpp"
#include "engine/reflect/type_builder.hpp"

namespace engine {

ColliderShape PlaneCollider::Shape(const Vec3& s) const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Box;
  shape.halfExtents = {std::fabs(s.x) * kSide * 0.5f, kThickness * 0.5f, std::fabs(s.z) * kSide * 0.5f};
  // Lowers the box by half its thickness, so it spans y from -0.5 to 0 and its top face is the
  // plane itself.
  shape.offset = {0, -kThickness * 0.5f, 0};
  return shape;
}

Bounds PlaneCollider::WorldBounds() const {
  const Vec3 s = transform().LossyScale();
  const Quat q = transform().Rotation();
  const Vec3 p = transform().Position() + q * Scale(s, center);
  auto absV = [](const Vec3& v) { return Vec3{std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; };
  const float hx = std::fabs(s.x) * kSide * 0.5f, hz = std::fabs(s.z) * kSide * 0.5f;
  // Adds the absolute world-space reach of both half sides: at scale 1, turned 45 degrees about y,
  // 5 x 0.707 twice gives about 7.07 along x and z.
  return {p, absV(q * Vec3::Right()) * hx + absV(q * Vec3::Forward()) * hz};
}

}  // namespace engine

PAWTRAIL_REFLECT(engine::PlaneCollider, "PlaneCollider") { t.Base<engine::Collider>(); }
