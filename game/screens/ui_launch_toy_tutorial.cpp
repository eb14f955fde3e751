/*
 * Counts thrown toys and closes the lesson after enough of them. The listener lasts from OnCreate
 * to OnDestroy, not just while the panel is shown, so _isOpen decides whether a throw may close
 * it. OnOpen and ClosePopup hide and restore the play button as a pair.
 */
#include "game/screens/ui_launch_toy_tutorial.hpp"

#include "engine/reflect/type_builder.hpp"
#include "framework/core/messenger_system.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/ui/ui_system.hpp"
#include "game/rules/game_events.hpp"

void UI_LaunchToyTutorial::OnCreate() {
  UIPanel::OnCreate();
  if (auto* messenger = Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>())
    messenger->AddListener(Tessel::BindCallback<&UI_LaunchToyTutorial::OnThrowToy>(this));
}

void UI_LaunchToyTutorial::OnDestroy() {
  if (auto* messenger = Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>()) messenger->RemoveListeners(this);
  UIPanel::OnDestroy();
}

void UI_LaunchToyTutorial::OnOpen() {
  _isOpen = true;
  if (_playButton) _playButton->SetActive(false);
  // Throws made before the lesson opened were counted too, so the count starts afresh.
  _throwToysCount = 0;
}

void UI_LaunchToyTutorial::OnThrowToy(const ThrowToyEvent&) {
  ++_throwToysCount;
  // Without the _isOpen test, throws after the lesson would call Close again and could close some
  // other panel.
  if (_isOpen && _throwToysCount > _toysCount) ClosePopup();
}

void UI_LaunchToyTutorial::ClosePopup() {
  _isOpen = false;
  if (_uiSystem) _uiSystem->Close();
  if (_playButton) _playButton->SetActive(true);
}

void UI_LaunchToyTutorial::Describe(engine::TypeBuilder<UI_LaunchToyTutorial>& t) {
  t.Base<Tessel::UIPanel>();
  t.Field("_playButton", &UI_LaunchToyTutorial::_playButton);
  t.Field("_toysCount", &UI_LaunchToyTutorial::_toysCount);
  t.Method("ClosePopup", &UI_LaunchToyTutorial::ClosePopup);
}

PAWTRAIL_REFLECT(UI_LaunchToyTutorial, "UI_LaunchToyTutorial") { UI_LaunchToyTutorial::Describe(t); }
