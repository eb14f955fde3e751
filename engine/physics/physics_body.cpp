/*
 * Turns a body's colliders into one Bullet object and carries the Rigidbody's mass, damping,
 * rotation locks and gravity over to it. Build makes a shape per collider, joins them into a
 * compound unless there is exactly one, and records what was built; ColliderAt, PartShape and
 * PartWorldTransform then map a child index to its collider, shape and pose. Build also voids the
 * applied settings, so ApplySettings has to follow it. LooseShape makes the same solids from the
 * same sizes without a body.
 */
#include "engine/physics/physics_body.hpp"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/scene_object.hpp"
#include "engine/physics/bullet_math.hpp"
#include "engine/physics/collision_matrix.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

constexpr float kMinSize = 1e-3f;
constexpr float kDefaultMargin = 0.04f;

// What Bullet is given for a collider's solid, built or loose: no size below kMinSize, and a box's
// margin (which lies inside it) never more than the box itself.
struct SolidSize {
  btVector3 half;
  btScalar margin = 0;
  btScalar radius = 0;
  btScalar height = 0;
};

SolidSize SizeOf(const ColliderShape& s) {
  SolidSize size;
  switch (s.kind) {
    case ColliderShape::Kind::Box:
      size.half = btVector3(std::max(s.halfExtents.x, kMinSize), std::max(s.halfExtents.y, kMinSize), std::max(s.halfExtents.z, kMinSize));
      // Half the smallest half extent caps the margin: half extents of 1, 0.02 and 1 give 0.01,
      // while a cube of 0.5 keeps the default 0.04.
      size.margin = std::min(kDefaultMargin, 0.5f * std::min({size.half.x(), size.half.y(), size.half.z()}));
      break;
    case ColliderShape::Kind::Sphere:
      size.radius = std::max(s.radius, kMinSize);
      break;
    case ColliderShape::Kind::Capsule:
      size.radius = std::max(s.radius, kMinSize);
      // Bullet's capsule height leaves out the round ends: radius 0.5 and halfHeight 0.5 give
      // height 1 and a capsule 2 long overall.
      size.height = 2 * s.halfHeight;
      break;
  }
  return size;
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) {
  const SolidSize size = SizeOf(s);
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      auto box = std::make_unique<btBoxShape>(size.half);
      box->setMargin(size.margin);
      return box;
    }
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(size.radius);
    case ColliderShape::Kind::Capsule:
      if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(size.radius, size.height);
      if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(size.radius, size.height);
      return std::make_unique<btCapsuleShape>(size.radius, size.height);
  }
  // Reached only by a kind without a case above. Build uses the result unchecked, so a new kind
  // needs a case here, in SizeOf and in LooseShape.
  return nullptr;
}

// v shrinks by 1 / (1 + drag x dt) per step; Bullet damps by (1 - d)^dt.
float BulletDamping(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  // This solves (1 - d)^dt = 1 / (1 + drag x dt) for d: drag 1 at dt 0.02 gives 1 - 1.02^-50,
  // about 0.628, and 0.372^0.02 is again about 1 / 1.02.
  return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

bool IsIdentity(const Vec3& p, const Quat& q) { return p.SqrLength() < 1e-12f && ApproxEqual(q, Quat::Identity(), 1e-6f); }

}  // namespace

PhysicsBody::~PhysicsBody() = default;

Collider* PhysicsBody::ColliderAt(int part) const {
  if (builtColliders.empty()) return nullptr;
  // An index out of range, such as the -1 Bullet reports for a shape without children, falls back
  // to the first collider.
  if (part < 0 || part >= PartCount() || parts.empty()) return builtColliders.front();
  return builtColliders[static_cast<size_t>(part)];
}

const btCollisionShape* PhysicsBody::PartShape(int part) const {
  if (parts.empty()) return shape.get();
  return parts[static_cast<size_t>(part)].get();
}

btTransform PhysicsBody::PartWorldTransform(int part) const {
  const btTransform& world = object->getWorldTransform();
  if (parts.empty()) return world;
  return world * static_cast<const btCompoundShape*>(shape.get())->getChildTransform(part);
}

void PhysicsBody::Build(const CollisionMatrix& matrix) {
  // The object goes first because it points at the shape without owning it; likewise the compound
  // goes before its parts.
  object.reset();
  shape.reset();
  parts.clear();
  layers = collidesWith = 0;
  _settingsValid = false;
  const bool rigid = kind == Kind::Dynamic || kind == Kind::Kinematic;

  // Rigid bodies keep their object's frame; static and trigger objects take their collider's.
  Vec3 framePosition;
  Quat frameRotation;
  if (rigid) {
    framePosition = rigidbody->transform().Position();
    frameRotation = rigidbody->transform().Rotation();
  }
  const Quat toFrame = frameRotation.Inverse();
  for (Collider* c : colliders) {
    const ColliderShape s = c->Shape(c->transform().LossyScale());
    Vec3 p;
    Quat q;
    c->SolidFrame(s, p, q);
    if (!rigid) {
      framePosition = p;
      frameRotation = q;
    }
    c->_builtShape = s;
    c->_checked = false;
    // The world offset is turned into the body's frame: a body at (1, 0, 0) turned 90 degrees
    // about z and a collider at (1, 2, 0) give (2, 0, 0).
    c->_builtLocalPosition = rigid ? toFrame * (p - framePosition) : Vec3{};
    c->_builtLocalRotation = rigid ? (toFrame * q).Normalized() : Quat::Identity();
    c->_builtLayer = c->sceneObject().Layer();
    auto part = MakeShape(s);
    // Compound children are filtered pairwise by these (see the child pair callback).
    part->setUserIndex(c->_builtLayer);
    part->setUserIndex2(static_cast<int>(matrix.MaskFor(c->_builtLayer)));
    layers |= LayerMask{1} << c->_builtLayer;
    // A union over the colliders, so it can let through a pair that no single collider accepts;
    // the masks on the parts settle that.
    collidesWith |= matrix.MaskFor(c->_builtLayer);
    parts.push_back(std::move(part));
  }
  offsetShape = false;
  shapeOffset = shapeOffsetInverse = btTransform::getIdentity();
  if (parts.size() == 1) {
    // A compound of one child would cost a second collision pass for every pair it is in.
    shape = std::move(parts[0]);
    // The move leaves one null entry behind, and an empty parts is how the other methods recognise
    // a lone shape.
    parts.clear();
    if (rigid && !IsIdentity(colliders[0]->_builtLocalPosition, colliders[0]->_builtLocalRotation)) {
      offsetShape = true;
      shapeOffset = ToBt(colliders[0]->_builtLocalPosition, colliders[0]->_builtLocalRotation);
      shapeOffsetInverse = shapeOffset.inverse();
    }
  } else {
    // Children are added in collider order, so child i is builtColliders[i]. The compound does not
    // own them; parts keeps them alive.
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    for (size_t i = 0; i < parts.size(); ++i)
      compound->addChildShape(ToBt(colliders[i]->_builtLocalPosition, colliders[i]->_builtLocalRotation), parts[i].get());
    shape = std::move(compound);
  }

  const btTransform frame = ToObjectFrame(ToBt(framePosition, frameRotation));
  if (rigid) {
    const bool dynamic = kind == Kind::Dynamic;
    // Bullet takes zero mass for an immovable body, so a dynamic one gets at least 1e-4, the same
    // floor as in Settings::Of.
    const btScalar m = dynamic ? std::max(rigidbody->mass, 1e-4f) : 0;
    btVector3 inertia(0, 0, 0);
    if (dynamic) shape->calculateLocalInertia(m, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(m, nullptr, shape.get(), inertia);
    info.m_startWorldTransform = frame;
    auto body = std::make_unique<btRigidBody>(info);
    if (!dynamic) {
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setActivationState(DISABLE_DEACTIVATION);
    }
    object = std::move(body);
  } else if (kind == Kind::Static) {
    // A rigid body of no mass, so that when code moves it Bullet can give it the velocity of
    // the move and push what it runs into (see PhysicsWorld::SyncFromScene).
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
    info.m_startWorldTransform = frame;
    object = std::make_unique<btRigidBody>(info);
  } else {
    // A plain collision object, which is why Rigid() returns null for triggers. Contacts are still
    // found, but the no-response flag keeps them from pushing.
    object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(shape.get());
    object->setWorldTransform(frame);
    object->setInterpolationWorldTransform(frame);
    int flags = object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (Moves()) {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      object->setActivationState(DISABLE_DEACTIVATION);
    } else {
      flags |= btCollisionObject::CF_STATIC_OBJECT;
      // As Bullet does for its own static bodies: resting bodies against it may sleep.
      object->setActivationState(ISLAND_SLEEPING);
    }
    object->setCollisionFlags(flags);
  }
  object->setUserPointer(this);
  builtColliders = colliders;
  frameKnown = false;
  basisKnown = false;
  syncedPosition = framePosition;
  syncedRotation = frameRotation;
  dirty = false;
}

LooseShape::LooseShape(const ColliderShape& s) {
  const SolidSize size = SizeOf(s);
  switch (s.kind) {
    case ColliderShape::Kind::Box:
      _shape.emplace<btBoxShape>(size.half).setMargin(size.margin);
      break;
    case ColliderShape::Kind::Sphere:
      _shape.emplace<btSphereShape>(size.radius);
      break;
    case ColliderShape::Kind::Capsule:
      if (s.axis == 0)
        _shape.emplace<btCapsuleShapeX>(size.radius, size.height);
      else if (s.axis == 2)
        _shape.emplace<btCapsuleShapeZ>(size.radius, size.height);
      else
        _shape.emplace<btCapsuleShape>(size.radius, size.height);
      break;
  }
}

const btConvexShape& LooseShape::Get() const {
  // The pointer is null only while the variant holds monostate, which the constructor leaves for
  // an unknown kind. The reference points into this LooseShape and must not outlive it.
  return *std::visit(
      [](const auto& shape) -> const btConvexShape* {
        if constexpr (std::is_base_of_v<btConvexShape, std::decay_t<decltype(shape)>>)
          return &shape;
        else
          return nullptr;
      },
      _shape);
}

void PhysicsBody::ApplySettings(float dt, const btVector3& gravity, bool force) {
  btRigidBody* body = Rigid();
  if (!body || !rigidbody || kind == Kind::Trigger) return;
  const Settings now = Settings::Of(*rigidbody, dt);
  // World gravity is not part of Settings, so a change of it gets through only with force. The
  // time step is, because damping depends on it.
  if (_settingsValid && now == _applied && !force) return;
  _applied = now;
  _settingsValid = true;
  if (kind == Kind::Dynamic) {
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(now.mass, inertia);
    body->setMassProps(now.mass, inertia);
    body->updateInertiaTensor();
  }
  body->setDamping(BulletDamping(now.drag, dt), BulletDamping(now.angularDrag, dt));
  body->setAngularFactor(btVector3(now.freezeX ? 0 : 1, now.freezeY ? 0 : 1, now.freezeZ ? 0 : 1));
  if (now.gravity) {
    body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(gravity);
  } else {
    // Without the flag, adding the body to a world or changing that world's gravity would
    // overwrite the zero set here.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(btVector3(0, 0, 0));
  }
}

}  // namespace engine
