/*
 * Passes the game system's pause and resume signals on to the touch controls found on the same
 * object at creation. It subscribes on the first frame, and without a game system it stays
 * unsubscribed.
 */
#include "game/player/input_visibility.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_builder.hpp"
#include "framework/core/service_locator.hpp"
#include "game/rules/game_system.hpp"

PAWTRAIL_REFLECT(InputVisibility, "InputVisibility") {
  t.Base<engine::Component>();
}

void InputVisibility::OnCreate() { _touchManager = GetComponent<engine::VirtualJoystick>(); }

// Subscribed for good: the callbacks hold this component by handle and are dropped once it is gone.
void InputVisibility::OnFirstFrame() {
  auto* game = Tessel::ServiceLocator::GetSystem<GameSystem>();
  if (!game) return;
  game->OnGamePaused.Add(this, [this] { OnGamePaused(); });
  game->OnGameResumed.Add(this, [this] { OnGameResumed(); });
}

// Changes the same two switches that OnGameResumed sets back, so the handlers must be kept in
// step.
void InputVisibility::OnGamePaused() {
  if (!_touchManager) return;
  _touchManager->SetControlsEnabled(false);
  _touchManager->enableControlsOnTouch = false;
}

void InputVisibility::OnGameResumed() {
  if (!_touchManager) return;
  // Switched on without looking at which input device is active.
  _touchManager->SetControlsEnabled(true);
  _touchManager->enableControlsOnTouch = true;
}
