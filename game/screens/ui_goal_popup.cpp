/*
 * Runs a popup on its own clock. OnOpen resets the clock and pauses the game, OnFrame advances the
 * clock and redraws the bar, and both the timeout and the button end in ClosePopup. _isClosed
 * stops later frames from closing a second time.
 */
#include "game/screens/ui_goal_popup.hpp"

#include <algorithm>
#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"
#include "engine/reflect/type_builder.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/ui/ui_system.hpp"
#include "game/rules/game_system.hpp"
#include "game/rules/goal_zone.hpp"

void UI_GoalPopup::OnCreate() {
  UIPanel::OnCreate();
  _gameSystem = Tessel::ServiceLocator::GetSystem<GameSystem>();
  // Keep the full size now, because ShowRemaining overwrites the bar's size; scaling the current
  // size instead would compound the shrinking each frame.
  if (_countdownBar) _countdownBarSize = _countdownBar->size;
}

void UI_GoalPopup::OnOpen() {
  _isClosed = false;
  _timeCounter = 0;
  ShowRemaining();
  engine::SceneObject* zoneObject = engine::SceneObject::FindWithTag("GoalZone");
  GoalZone* zone = zoneObject ? zoneObject->GetComponent<GoalZone>() : nullptr;
  if (_text && zone) _text->SetText(kText, {std::to_string(zone->MinimumDogsToWin())});
  if (_gameSystem) _gameSystem->SetIsPaused(true);
}

void UI_GoalPopup::OnFrame() {
  if (_isClosed) return;
  _timeCounter += engine::Time::DeltaTime();
  ShowRemaining();
  if (_timeCounter > _countdown) ClosePopup();
}

void UI_GoalPopup::ClosePopup() {
  _isClosed = true;
  if (_uiSystem) _uiSystem->Close();
  if (_gameSystem) _gameSystem->SetIsPaused(false);
}

void UI_GoalPopup::ShowRemaining() {
  if (!_countdownBar) return;
  // With a _countdown of 3 and 0.75 seconds gone, 0.75 of the width is left. The clamp covers the
  // last frame, which can overshoot; a countdown of 0 or less skips the division and shows an
  // empty bar.
  const float left = _countdown > 0 ? std::clamp(1 - _timeCounter / _countdown, 0.0f, 1.0f) : 0.0f;
  _countdownBar->size = {_countdownBarSize.x * left, _countdownBarSize.y};
}

void UI_GoalPopup::Describe(engine::TypeBuilder<UI_GoalPopup>& t) {
  t.Base<Tessel::UIPanel>();
  t.Field("_text", &UI_GoalPopup::_text);
  t.Field("_countdown", &UI_GoalPopup::_countdown);
  t.Field("_countdownBar", &UI_GoalPopup::_countdownBar);
  t.Method("ClosePopup", &UI_GoalPopup::ClosePopup);
}

PAWTRAIL_REFLECT(UI_GoalPopup, "UI_GoalPopup") { UI_GoalPopup::Describe(t); }
