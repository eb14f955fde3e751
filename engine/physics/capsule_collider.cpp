/*
 * Turns the authored radius, height and axis into a scaled capsule, and registers those fields and
 * the axis names for reflection.
 */
#include "engine/physics/capsule_collider.hpp"

#include <algorithm>

#include "engine/reflect/type_builder.hpp"

namespace engine {

ColliderShape CapsuleCollider::Shape(const Vec3& s) const {
  const int axis = static_cast<int>(direction);
  const float along = std::fabs(s[axis]);
  const float across = std::max(std::fabs(s[(axis + 1) % 3]), std::fabs(s[(axis + 2) % 3]));
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Capsule;
  shape.axis = axis;
  shape.radius = std::fabs(radius) * across;
  // The caps are part of the height: height 2 and radius 0.5 at scale 1 leave 0.5. A capsule
  // shorter than its caps becomes a sphere, with 0 here.
  shape.halfHeight = std::max(0.0f, std::fabs(height) * along * 0.5f - shape.radius);
  return shape;
}

}  // namespace engine

namespace {
[[maybe_unused]] const bool kAxisNames = [] {
  engine::RegisterEnum<engine::CapsuleCollider::Axis>({{"X", 0}, {"Y", 1}, {"Z", 2}});
  return true;
}();
}  // namespace

PAWTRAIL_REFLECT(engine::CapsuleCollider, "CapsuleCollider") {
  t.Base<engine::Collider>();
  t.Field("radius", &engine::CapsuleCollider::radius);
  t.Field("height", &engine::CapsuleCollider::height);
  t.Field("direction", &engine::CapsuleCollider::direction);
}
