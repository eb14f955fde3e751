/*
 * Counts game events into a few totals and shows them as text. The event handlers only change a
 * total and set _isDirty; OnFrame then redraws once, however many events arrived since the last
 * frame. A level load zeroes the totals and finds the new goal zone. The back button doubles as
 * state: IsPlaying reads its visibility to know whether the opening scroll has ended.
 */
#include "game/screens/ui_hud.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input.hpp"
#include "engine/reflect/type_builder.hpp"
#include "framework/core/messenger_system.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/data/linear_progression_system.hpp"
#include "framework/levels/level_loader_system_base.hpp"
#include "framework/ui/ui_system.hpp"
#include "game/rules/game_events.hpp"
#include "game/rules/game_system.hpp"
#include "game/rules/goal_zone.hpp"
#include "game/screens/ui_exit_confirmation.hpp"
#include "game/screens/ui_number.hpp"

void UI_Hud::OnCreate() {
  if (_cookiesText) _cookiesUiNumber = _cookiesText->GetComponent<UI_Number>();
  if (_dogsSavedText) _dogsUiNumber = _dogsSavedText->GetComponent<UI_Number>();
}

void UI_Hud::OnFirstFrame() {
  _progressionSystem = Tessel::ServiceLocator::GetSystem<Tessel::LinearProgressionSystem>();
  if (auto* messenger = Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>()) {
    // Registering with this as the owner lets OnDestroy drop all five listeners with one call.
    messenger->AddListener(Tessel::BindCallback<&UI_Hud::OnDogAdded>(this));
    messenger->AddListener(Tessel::BindCallback<&UI_Hud::OnDogRemoved>(this));
    messenger->AddListener(Tessel::BindCallback<&UI_Hud::OnCookiePick>(this));
    messenger->AddListener(Tessel::BindCallback<&UI_Hud::OnDogSaved>(this));
    messenger->AddListener(Tessel::BindCallback<&UI_Hud::OnScrollFinish>(this));
  }
  if (auto* loader = Tessel::ServiceLocator::GetSystem<Tessel::LevelLoaderSystemBase>())
    loader->OnLevelLoaded.Add(this, [this] { OnLevelLoaded(); });
}

// The listeners live as long as the HUD, which lives as long as the game; they go with it.
void UI_Hud::OnDestroy() {
  if (auto* messenger = Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>()) messenger->RemoveListeners(this);
  if (auto* loader = Tessel::ServiceLocator::GetSystem<Tessel::LevelLoaderSystemBase>()) loader->OnLevelLoaded.Remove(this);
}

// Each activation hides the button, so IsPlaying stays false until the next ScrollFinishEvent.
void UI_Hud::OnActivate() { ShowBackButton(false); }

void UI_Hud::ShowBackButton(bool show) {
  if (_backButton) _backButton->sceneObject().SetActive(show);
}

void UI_Hud::OnLevelLoaded() {

  // The zone is looked up again at each load, since the former one may have gone with its level.
  engine::SceneObject* zone = engine::SceneObject::FindWithTag("GoalZone");
  _goalZone = zone ? zone->GetComponent<GoalZone>() : nullptr;
  _dogsSaved = _dogsLinked = _cookiesPicked = 0;
  if (_cookiesUiNumber) _cookiesUiNumber->ResetTo(0);
  if (_dogsUiNumber) _dogsUiNumber->ResetTo(0);
  const int level = _progressionSystem ? _progressionSystem->GetCurrentLevel() : 0;
  // The progression counts from 0, so index 0 is shown as 1; a missing progression system also
  // shows 1.
  if (_levelText) _levelText->SetText("{0}", {std::to_string(level + 1)});
  ShowBackButton(false);
  _isDirty = true;
}

void UI_Hud::OnCookiePick(const CookiePickEvent&) {
  ++_cookiesPicked;
  _isDirty = true;
}
void UI_Hud::OnDogAdded(const DogAddedEvent&) {
  ++_dogsLinked;
  _isDirty = true;
}
void UI_Hud::OnDogRemoved(const DogRemovedEvent&) {
  --_dogsLinked;
  _isDirty = true;
}
void UI_Hud::OnDogSaved(const DogSavedEvent&) {
  ++_dogsSaved;
  _isDirty = true;
}
void UI_Hud::OnScrollFinish(const ScrollFinishEvent&) { ShowBackButton(true); }

// Play is on once the opening scroll has ended (the back button shows) and nothing covers it.
bool UI_Hud::IsPlaying() const {
  auto* ui = Tessel::ServiceLocator::GetSystem<Tessel::UISystem>();
  auto* game = Tessel::ServiceLocator::GetSystem<GameSystem>();
  // The exit question is itself an open panel and pauses the game, so while it is up this is false
  // and it cannot be asked twice.
  return _backButton && _backButton->sceneObject().ActiveSelf() && ui && ui->OpenPanelCount() == 0 && game &&
         !game->IsPaused();
}

// A window that loses focus, or an app the system pauses, mid-walk stops the walk and asks,
// rather than playing on unseen.
void UI_Hud::OnFocusChange(bool hasFocus) {
  if (!hasFocus && IsPlaying()) OnTapExit();
}

void UI_Hud::OnPauseChange(bool paused) {
  // One interruption can bring both a focus change and a pause; whichever comes first opens the
  // question, and IsPlaying turns the other away.
  if (paused && IsPlaying()) OnTapExit();
}

void UI_Hud::OnFrame() {
  auto* ui = Tessel::ServiceLocator::GetSystem<Tessel::UISystem>();
  // A panel that closed on this Escape (the exit question's "Stay") must not open the question again.
  if (engine::Input::GetKeyDown(engine::Key::Escape) && IsPlaying() && !(ui && ui->BackKeyTakenThisFrame()))
    OnTapExit();
  // A debug key: it raises only the HUD's own count, sending no event and leaving the player data
  // alone.
  if (engine::Input::GetKeyDown(engine::Key::Alpha1)) {
    _cookiesPicked += kDebugCookies;
    _isDirty = true;
  }
  if (!_isDirty) return;
  UpdateUI();
  _isDirty = false;
}

void UI_Hud::UpdateUI() {
  if (_cookiesUiNumber) _cookiesUiNumber->Value(_cookiesPicked);
  // With 2 dogs saved, 3 linked and 8 needed, the text reads 5/8. Without a goal zone the text
  // keeps its former content.
  if (_goalZone && _dogsSavedText)
    _dogsSavedText->SetText(kDogsText, {std::to_string(_dogsSaved + _dogsLinked), std::to_string(_goalZone->MinimumDogsToWin())});
}

void UI_Hud::OnTapExit() {
  // There is no IsPlaying check here; the keyboard, focus and pause paths make it before calling,
  // while a direct call opens the question regardless.
  if (auto* ui = Tessel::ServiceLocator::GetSystem<Tessel::UISystem>()) ui->Open<UI_ExitConfirmation>();
}

void UI_Hud::Describe(engine::TypeBuilder<UI_Hud>& t) {
  t.Base<engine::Component>();
  t.Field("_levelText", &UI_Hud::_levelText);
  t.Field("_dogsSavedText", &UI_Hud::_dogsSavedText);
  t.Field("_cookiesText", &UI_Hud::_cookiesText);
  t.Field("_backButton", &UI_Hud::_backButton);
  t.Method("OnTapExit", &UI_Hud::OnTapExit);
}

PAWTRAIL_REFLECT(UI_Hud, "UI_Hud") { UI_Hud::Describe(t); }
