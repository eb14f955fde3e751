#include "engine/physics/rigidbody.hpp"

#include <cmath>

#include "engine/physics/bullet_math.hpp"
#include "engine/physics/physics_body.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/reflect/type_builder.hpp"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

Rigidbody::~Rigidbody() {
  if (_world && InWorld()) _world->Unregister(*this);
}

void Rigidbody::OnActivate() {
  _world = &PhysicsWorld::Get();
  _world->Register(*this);
}

void Rigidbody::OnDeactivate() {
  if (_world) _world->Unregister(*this);
}

PhysicsBody* Rigidbody::Body() const {
  if (_pending && _world) _world->Flush();
  return BuiltBody();
}

PhysicsBody* Rigidbody::BuiltBody() const { return _body && _body->object ? _body : nullptr; }

// Readers take a body that waits to be built as it will be built (see physics_queries.cpp for
// why they build nothing).
Vec3 Rigidbody::Velocity() const {
  if (PhysicsBody* b = BuiltBody()) return FromBt(b->Rigid()->getLinearVelocity());
  return _pending && isKinematic ? Vec3{} : _velocity;
}

void Rigidbody::SetVelocity(const Vec3& v) {
  PhysicsBody* b = Body();
  if (!b) {
    _velocity = v;
    return;
  }
  if (b->kind != PhysicsBody::Kind::Dynamic) return;
  btRigidBody& body = *b->Rigid();
  if (v.SqrLength() < kRestSpeed * kRestSpeed) {
    // Held still: an awake body takes it and may fall asleep; a sleeping one is still already.
    if (body.isActive()) body.setLinearVelocity(ToBt(v));
    return;
  }
  body.setLinearVelocity(ToBt(v));
  body.activate(true);
}

Vec3 Rigidbody::AngularVelocity() const {
  if (PhysicsBody* b = BuiltBody()) return FromBt(b->Rigid()->getAngularVelocity());
  return _pending && isKinematic ? Vec3{} : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vec3& v) {
  PhysicsBody* b = Body();
  if (!b) {
    _angularVelocity = v;
    return;
  }
  if (b->kind != PhysicsBody::Kind::Dynamic) return;
  // Frozen axes stay still however the velocity is set.
  b->Rigid()->setAngularVelocity(ToBt(v) * b->Rigid()->getAngularFactor());
  b->Rigid()->activate(true);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  PhysicsBody* b = Body();
  if (!b || b->kind != PhysicsBody::Kind::Dynamic) return;
  btRigidBody& body = *b->Rigid();
  // The mass of this moment, even if it was changed since the last step.
  _world->ApplySettings(*b);
  body.activate(true);
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      body.applyCentralForce(ToBt(force * mass));
      break;
    case ForceMode::Impulse:
      body.applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      body.setLinearVelocity(body.getLinearVelocity() + ToBt(force) * body.getLinearFactor());
      break;
  }
}

Vec3 Rigidbody::Position() const { return transform().Position(); }
Quat Rigidbody::Rotation() const { return transform().Rotation(); }

void Rigidbody::SetPosition(const Vec3& position) {
  transform().SetPosition(position);
  if (_world && InWorld()) _world->Teleport(*this);
}

void Rigidbody::SetRotation(const Quat& rotation) {
  // A turn too small to see is not a push either: it leaves a sleeping body as it lies and does
  // not keep an awake one awake.
  bool wake = true;
  if (PhysicsBody* b = BuiltBody(); b && b->kind == PhysicsBody::Kind::Dynamic &&
                                    std::fabs(QuatDot(rotation.Normalized(), transform().Rotation())) >= kRestTurnCos) {
    if (!b->object->isActive()) return;
    wake = false;
  }
  transform().SetRotation(rotation);
  if (_world && InWorld()) _world->Teleport(*this, wake);
}

bool Rigidbody::IsSleeping() const {
  PhysicsBody* b = BuiltBody();
  return b && b->kind == PhysicsBody::Kind::Dynamic && !b->object->isActive();
}

void Rigidbody::WakeUp() {
  if (PhysicsBody* b = Body()) b->object->activate(true);
}

}  // namespace engine

PAWTRAIL_REFLECT(engine::Rigidbody, "Rigidbody") {
  t.Base<engine::Component>();
  t.Field("mass", &engine::Rigidbody::mass);
  t.Field("drag", &engine::Rigidbody::drag);
  t.Field("angularDrag", &engine::Rigidbody::angularDrag);
  t.Field("useGravity", &engine::Rigidbody::useGravity);
  t.Field("isKinematic", &engine::Rigidbody::isKinematic);
  t.Field("freezeRotationX", &engine::Rigidbody::freezeRotationX);
  t.Field("freezeRotationY", &engine::Rigidbody::freezeRotationY);
  t.Field("freezeRotationZ", &engine::Rigidbody::freezeRotationZ);
}
