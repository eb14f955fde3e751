/*
 * Turns a touch by an object tagged "Player" into a pick-up event and then removes the cookie
 * through Die. The messenger is looked up once, on the first frame, and kept for the touch.
 */
#include "game/world/cookie.hpp"

#include "engine/core/engine.hpp"
#include "engine/input/haptics.hpp"
#include "engine/physics/collider.hpp"
#include "engine/reflect/type_builder.hpp"
#include "framework/core/service_locator.hpp"
#include "game/rules/game_events.hpp"
#include "game/rules/game_system.hpp"

void Cookie::OnFirstFrame() { _messengerSystem = Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>(); }

void Cookie::OnTriggerEnter(engine::Collider& other) {
  if (!other.sceneObject().CompareTag("Player")) return;
  // Without a messenger the event is skipped, but the cookie is still taken.
  if (Tessel::MessengerSystem* messenger = _messengerSystem.Get()) messenger->Send(CookiePickEvent{});
  Die();
}

void Cookie::Die() {
  if (const engine::SceneObject* effect = _pickupEffect.Get()) {
    const GameSystem* game = Tessel::ServiceLocator::GetSystem<GameSystem>();
    // The effect goes under the level root, not under the cookie, whose object is destroyed below.
    // Without a GameSystem it gets no parent.
    engine::Instantiate(*effect, transform().Position(), engine::Quat::Identity(), game ? game->GetLevelRoot() : nullptr);
  }
  engine::Haptics::LightImpact();
  engine::Destroy(&sceneObject());
}

void Cookie::Describe(engine::TypeBuilder<Cookie>& t) {
  t.Base<engine::Component>();
  t.Field("_pickupEffect", &Cookie::_pickupEffect);
}

PAWTRAIL_REFLECT(Cookie, "Cookie") { Cookie::Describe(t); }
