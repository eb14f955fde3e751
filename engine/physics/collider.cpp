/*
 * Ties a collider to the physics world as it is activated, deactivated and destroyed, and works
 * out where its solid lies. SolidFrame gives the placement that WorldBounds builds its box around.
 */
#include "engine/physics/collider.hpp"

#include "engine/core/engine.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/reflect/type_builder.hpp"

namespace engine {

Collider::~Collider() {
  if (_world && InWorld()) _world->Forget(*this);
}

void Collider::OnActivate() {
  _world = &PhysicsWorld::Get();
  _world->Register(*this);
}

void Collider::OnDeactivate() {
  if (_world) _world->Unregister(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
  // The body it will join, without building anything (see physics_queries.cpp).
  if (_pending) return _world ? _world->NearestBody(*this) : nullptr;
  // _body alone may be set for static geometry, in which case _attached gives null.
  return _body ? _attached.Get() : nullptr;
}

void Collider::AddShapeWords(const void* field, size_t bytes) {
  const auto* word = static_cast<const std::byte*>(field);
  // Keeps addresses, not values, so later edits to the fields are seen. The limit also holds
  // across several ShapeReads calls.
  for (size_t at = 0; at + sizeof(uint32_t) <= bytes && _shapeWordCount < kShapeWords; at += sizeof(uint32_t))
    _shapeWords[_shapeWordCount++] = word + at;
}

void Collider::SolidFrame(const ColliderShape& shape, Vec3& position, Quat& rotation) const {
  const Transform& t = transform();
  rotation = t.Rotation();
  position = t.Position();
  // The centre is in local units and takes the object's scale; the shape's offset is already in
  // world units and is only rotated.
  if (center != Vec3{}) position += rotation * Scale(t.LossyScale(), center);
  if (shape.offset != Vec3{}) position += rotation * shape.offset;
}

Bounds Collider::WorldBounds() const {
  const ColliderShape s = Shape(transform().LossyScale());
  Vec3 p;
  Quat q;
  SolidFrame(s, p, q);
  auto absV = [](const Vec3& v) { return Vec3{std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; };
  switch (s.kind) {
    case ColliderShape::Kind::Box:
      // Sums each rotated axis's reach: a unit-half-extent cube turned 45 degrees about up reaches
      // about 1.41 along x.
      return {p, absV(q * Vec3::Right()) * s.halfExtents.x + absV(q * Vec3::Up()) * s.halfExtents.y +
                     absV(q * Vec3::Forward()) * s.halfExtents.z};
    case ColliderShape::Kind::Sphere:
      return {p, Vec3::One() * s.radius};
    case ColliderShape::Kind::Capsule: {
      Vec3 axis;
      axis[s.axis] = 1;
      return {p, absV(q * axis) * s.halfHeight + Vec3::One() * s.radius};
    }
  }
  return {p, {}};
}

}  // namespace engine

PAWTRAIL_REFLECT(engine::Collider, "Collider") {
  t.Base<engine::Component>();
  t.Field("center", &engine::Collider::center);
  t.Field("isTrigger", &engine::Collider::isTrigger);
}
