/*
 * Moves the camera in the late frame step towards the walker's position plus a stored offset.
 * Creation records the starting place and registers the dog listeners; each activation runs Init,
 * which finds the target, has SetTarget take the offset and lets the settings decide whether the
 * component stays enabled. The frame step moves nothing until an offset has been taken and while
 * the target is gone.
 */
#include "game/player/follow_camera.hpp"

#include "engine/core/time.hpp"
#include "engine/reflect/type_builder.hpp"
#include "engine/render/screen.hpp"
#include "framework/core/messenger_system.hpp"
#include "framework/core/service_locator.hpp"
#include "game/player/player_controller.hpp"
#include "game/rules/game_data.hpp"
#include "game/rules/game_events.hpp"

void FollowCamera::OnCreate() {
  canFollow = false;
  x = transform().Position().x;
  _initPosition = transform().Position();
  _messengerSystem = Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>();
  if (_messengerSystem) {
    _messengerSystem->AddListener(Tessel::BindCallback<&FollowCamera::OnDogAdded>(this));
    _messengerSystem->AddListener(Tessel::BindCallback<&FollowCamera::OnDogRemoved>(this));
  }
}

void FollowCamera::OnDestroy() {
  if (_messengerSystem) _messengerSystem->RemoveListeners(this);
}

void FollowCamera::OnActivate() { Init(); }

void FollowCamera::Init() {
  target = engine::SceneObject::FindWithTag("Player");
  _player = target ? target->GetComponent<PlayerController>() : nullptr;
  // Without a walker there is nothing to take an offset from; the next enable tries again.
  if (target) SetTarget(target.Get());
  const GameSettings* settings = GameData::Settings();
  SetEnabled(settings && settings->followCamera);
  // Comes after SetTarget, which measures from where the camera stands at that moment; moving it
  // back first would give a different offset.
  transform().SetPosition(_initPosition);
}

void FollowCamera::SetTarget(engine::SceneObject* go) {
  // The latch makes the first offset final: a later Init refreshes `target` but keeps the old
  // distance.
  if (canFollow || !go) return;
  const engine::Vec3 camera = transform().Position();
  const engine::Vec3 walker = go->transform().Position();
  distanceOffset = engine::Distance(walker, camera);
  offset = camera - walker;
  canFollow = true;
}

void FollowCamera::OnLateFrame() {
  const int width = engine::Screen::Width();
  aspectRatio = width > 0 ? static_cast<float>(engine::Screen::Height()) / static_cast<float>(width) : _referenceAspect;
  diff = _referenceAspect - aspectRatio;
  // On a 900 by 2000 screen the aspect is 2.22 and diff is -0.44, so with factor 1 the goal moves
  // 0.44 units against the view direction.
  const engine::Vec3 v = offset + transform().Forward() * (diff * factor);
  if (!canFollow || !target) return;
  const engine::Vec3 walker = target->transform().Position();
  const engine::Vec3 camera = transform().Position();
  if (engine::Distance(walker, camera) == distanceOffset) return;
  engine::Vec3 goal = walker + v;
  goal.x = x;
  // The clamp prevents overshooting after a long frame: at followSpeed 5, a 0.02 s frame covers
  // 0.1 of the way, and a 0.5 s frame lands on the goal.
  transform().SetPosition(engine::Lerp(camera, goal, engine::Clamp01(followSpeed * engine::Time::DeltaTime())));
}

void FollowCamera::Describe(engine::TypeBuilder<FollowCamera>& t) {
  t.Base<engine::Component>();
  t.Field("followSpeed", &FollowCamera::followSpeed);
  t.Field("factor", &FollowCamera::factor);
}

PAWTRAIL_REFLECT(FollowCamera, "FollowCamera") { FollowCamera::Describe(t); }
