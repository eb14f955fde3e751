/*
 * Gives a toy its lifetime and its reaction to dogs. OnCreate finds the rigid body and may
 * schedule Die; a contact with a dog pushes that body and sends an event. Without a rigid body a
 * contact does neither.
 */
#include "game/world/toy.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/contact.hpp"
#include "engine/reflect/type_builder.hpp"
#include "framework/core/messenger_system.hpp"
#include "framework/core/service_locator.hpp"
#include "game/rules/game_events.hpp"

void Toy::OnCreate() {
  _rigidbody = GetComponent<engine::Rigidbody>();
  if (_liveTime > 0) Invoke([this] { Die(); }, _liveTime);
}

void Toy::OnContactBegin(const engine::Contact& contact) {
  engine::Rigidbody* body = _rigidbody.Get();
  if (!body || !contact.otherObject || !contact.otherObject->CompareTag("Dog")) return;
  // The tag was read from the object that was hit, but the heading comes from its rigid body when
  // there is one.
  const engine::Vec3 forward =
      contact.otherRigidbody ? contact.otherRigidbody->transform().Forward() : contact.otherObject->transform().Forward();
  // The upward part equals the forward part: with `_force` 10 and a forward of (0, 0, 1) the push
  // is (0, 10, 10).
  body->AddForce(forward * _force + engine::Vec3{0, _force, 0}, engine::ForceMode::Force);
  if (auto* messenger = Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>()) messenger->Send(ToyCaughtEvent{});
}

void Toy::Die() { engine::Destroy(&sceneObject()); }

void Toy::Describe(engine::TypeBuilder<Toy>& t) {
  t.Base<engine::Component>();
  t.Field("_force", &Toy::_force);
  t.Field("_liveTime", &Toy::_liveTime);
  t.Field("_maxFollowers", &Toy::_maxFollowers);
  t.Field("_trigger", &Toy::_trigger);
  t.Method("Die", &Toy::Die);
}

PAWTRAIL_REFLECT(Toy, "Toy") { Toy::Describe(t); }
