/*
 * Turns a mouse press into a thrown toy. OnCreate looks up the two services, OnFrame filters out
 * presses on the interface, and Throw goes from the pointer's ray to a random prefab, a new
 * object, a push and an event. Both services are tested before use, so throwing works without
 * either.
 */
#include "game/world/throw_toy.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/reflect/type_builder.hpp"
#include "framework/core/service_locator.hpp"
#include "game/rules/game_events.hpp"

void ThrowToy::OnCreate() {
  _messenger = Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>();
  _uiSystem = Tessel::ServiceLocator::GetSystem<Tessel::UISystem>();
}

void ThrowToy::OnFrame() {
  if (!engine::Input::GetMouseButtonDown(0)) return;
  if (const Tessel::UISystem* ui = _uiSystem.Get(); ui && ui->IsPointerOverUIElement()) return;
  Throw();
}

engine::SceneObject* ThrowToy::Throw() {
  const engine::Camera* camera = _camera.Get();
  // An empty list has to end here: the random pick below would otherwise ask for an index between
  // 0 and 0 and read outside the list.
  if (!camera || _toys.empty()) return nullptr;
  const engine::Ray ray = camera->ScreenPointToRay(engine::Input::MousePosition());
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(ray, hit, kMaxDistance, engine::Layers::Mask({"Ground", "UI"}))) return nullptr;
  const auto index = static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(_toys.size())));
  const engine::SceneObject* prefab = _toys[index].Get();
  if (!prefab) return nullptr;
  engine::SceneObject* toy = engine::Instantiate(*prefab, hit.point + engine::Vec3{0, _height, 0}, engine::Quat::Identity());
  if (!toy) return nullptr;
  // A toy without a rigid body is still a successful throw: it gets no push, but the event is sent
  // and the toy returned.
  if (auto* body = toy->GetComponent<engine::Rigidbody>()) body->AddForce(_force, engine::ForceMode::Impulse);
  if (Tessel::MessengerSystem* messenger = _messenger.Get()) messenger->Send(ThrowToyEvent{});
  return toy;
}

void ThrowToy::Describe(engine::TypeBuilder<ThrowToy>& t) {
  t.Base<engine::Component>();
  t.Field("_toys", &ThrowToy::_toys);
  t.Field("_camera", &ThrowToy::_camera);
  t.Field("_force", &ThrowToy::_force);
  t.Field("_height", &ThrowToy::_height);
}

PAWTRAIL_REFLECT(ThrowToy, "ThrowToy") { ThrowToy::Describe(t); }
