/*
 * Runs a level from its opening to its result. Init caches the systems and tagged objects, pauses
 * the game and places the camera by the home zone; ScrollCamera glides it to the follow camera's
 * starting place, and OnFinishScroll opens the goal popup and hands the camera over. OnLevelSucces
 * and OnLevelFail record the result, notify listeners and bring up the matching popup. The running
 * tween is kept in `_scroll` so that putting away or destroying the level can stop it.
 */
#include "game/rules/game_level.hpp"

#include "engine/core/content.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"
#include "engine/reflect/type_builder.hpp"
#include "engine/tween/tweens.hpp"
#include "framework/core/messenger_system.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/data/analytics_system.hpp"
#include "framework/data/linear_progression_system.hpp"
#include "framework/ui/ui_system.hpp"
#include "game/player/follow_camera.hpp"
#include "game/rules/game_data.hpp"
#include "game/rules/game_events.hpp"
#include "game/rules/game_goal.hpp"
#include "game/rules/game_system.hpp"
#include "game/rules/goal_zone.hpp"
#include "game/screens/ui_goal_popup.hpp"
#include "game/screens/ui_loose_popup.hpp"
#include "game/screens/ui_message.hpp"
#include "game/screens/ui_win_popup.hpp"
#include "game/settings/user_settings.hpp"

namespace {
constexpr float kContentErrorShownFor = 10;  // seconds on the message display

// Null both when no object has the tag and when the tagged object lacks the component.
template <class T>
T* TaggedComponent(const char* tag) {
  engine::SceneObject* object = engine::SceneObject::FindWithTag(tag);
  return object ? object->GetComponent<T>() : nullptr;
}
}  // namespace

void GameLevel::Init() {
  Level::Init();
  _progressionSystem = Tessel::ServiceLocator::GetSystem<Tessel::LinearProgressionSystem>();
  _messengerSystem = Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>();
  _uiSystem = Tessel::ServiceLocator::GetSystem<Tessel::UISystem>();
  _theGameSystem = Tessel::ServiceLocator::GetSystem<GameSystem>();
  _goalZone = TaggedComponent<GoalZone>("GoalZone");
  _message = TaggedComponent<UI_Message>("UIMessage");
  // Nothing in this class lifts the pause again.
  if (_theGameSystem) _theGameSystem->SetIsPaused(true);

  engine::Camera* camera = _theGameSystem ? _theGameSystem->MainCamera() : nullptr;
  if (camera) {
    // A reload during play finds the camera still following the old walker; the opening is the
    // level's own until the scroll ends.
    if (FollowCamera* follow = MainFollowCamera()) follow->SetEnabled(false);
    engine::Transform& t = camera->transform();
    playerCameraPosition = t.Position();
    if (_goalZone) {
      const engine::Vec3 zone = _goalZone->transform().Position();
      // With the zone at (2, 0, 40), a camera height of 12 and an openingDistance of 10, the
      // camera starts at (2, 12, 30).
      t.SetPosition({zone.x, playerCameraPosition.y, zone.z - openingDistance});
    }
  }
  // The goal's Init has logged a level without a home zone; the camera then stays put.
  if (!_goalZone && _message)
    _message->Show(engine::ContentFileOf(sceneObject()) + ": " + GameGoal::kNoGoalZone, kContentErrorShownFor);
  if (auto* analytics = Tessel::ServiceLocator::GetSystem<Tessel::AnalyticsSystem>())
    analytics->RoundStart(_progressionSystem ? _progressionSystem->GetCurrentLevel() : 0);
  _enterTimestamp = static_cast<float>(engine::Time::TimeSinceStart());
}

void GameLevel::ScrollCamera() {
  engine::Camera* camera = _theGameSystem ? _theGameSystem->MainCamera() : nullptr;
  FollowCamera* follow = MainFollowCamera();
  if (!camera || !follow) {
    ReportContentError(camera ? engine::ContentFileOf(camera->sceneObject()) +
                                    ": the main camera has no FollowCamera, so the level opens without its camera scroll"
                              : "The game scene has no main camera, so the level opens without its camera scroll");
    // Finishing at once keeps the level going: no tween is started on this path, so its callback
    // would never open the goal popup.
    OnFinishScroll();
    return;
  }
  const GameSettings* settings = GameData::Settings();
  const float duration = UserSettings::MotionSeconds(settings ? settings->startScrollTime : 3.0f);
  // The callback holds a handle instead of a bare `this`, so it can tell when the level was
  // destroyed before the tween completed.
  engine::Ref<GameLevel> self = this;
  _scroll = &engine::Tweens::MoveTo(camera->transform(), follow->InitPosition(), duration)
                 .SetEase(engine::Ease::InOutCubic)
                 .OnComplete([self] {
                   if (self) self->OnFinishScroll();
                 });
}

void GameLevel::OnFinishScroll() {
  if (_messengerSystem) _messengerSystem->Send(ScrollFinishEvent{});
  OpenGoalPopup();
  // Enabling runs FollowCamera's Init, which takes its first offset from the camera's present
  // position, so it has to wait until the scroll has arrived. Init may switch the component off
  // again, depending on the settings.
  if (FollowCamera* follow = MainFollowCamera()) follow->SetEnabled(true);
}

void GameLevel::OpenGoalPopup() {
  if (_uiSystem) _uiSystem->Open<UI_GoalPopup>();
}

void GameLevel::OnLevelSucces() {
  // Read before WinCurrentLevel, so analytics get the level just played even if the win moves the
  // progression on.
  const int played = _progressionSystem ? _progressionSystem->GetCurrentLevel() : 0;
  if (_progressionSystem) _progressionSystem->WinCurrentLevel();
  if (_messengerSystem) _messengerSystem->Send(LevelSuccessEvent{});
  // The routine waits on its own; the tracking below does not wait for the popup.
  StartRoutine(OpenWinScreen());
  if (auto* analytics = Tessel::ServiceLocator::GetSystem<Tessel::AnalyticsSystem>()) {
    analytics->RoundEnd(played, 0);
    // Counted from Init, so the opening scroll is included: entered at 12.5 s and won at 80 s
    // reports 67.5.
    analytics->CustomTracking("Game_Time", static_cast<float>(engine::Time::TimeSinceStart()) - _enterTimestamp);
  }
}

// Unlike a win, the popup opens at once, before listeners hear of the loss and the retry is
// counted.
void GameLevel::OnLevelFail() {
  if (_uiSystem) _uiSystem->Open<UI_LoosePopup>();
  if (_messengerSystem) _messengerSystem->Send(LevelFailEvent{});
  if (_progressionSystem) _progressionSystem->AddRetry();
}

engine::Routine GameLevel::OpenWinScreen() {
  co_await engine::WaitSeconds{kWinPopupDelay};
  if (_uiSystem) _uiSystem->Open<UI_WinPopup>();
}

// OnDestroy ends the goal too, so a goal has to tolerate a second End; GameGoal's is empty.
void GameLevel::End() {
  if (goal) goal->End();
}

void GameLevel::OnDeactivate() {
  // Put away behind the yard: its opening scroll must not end in a goal popup over the yard.
  if (_scroll) _scroll->Kill();
}

void GameLevel::OnDestroy() {
  // The camera outlives the level; a scroll still running must not finish for a level that is gone.
  if (_scroll) _scroll->Kill();
  if (goal) goal->End();
}

// Looks the camera up on each call and gives null if the game system, the camera or the component
// is absent, so callers must test the result.
FollowCamera* GameLevel::MainFollowCamera() const {
  engine::Camera* camera = _theGameSystem ? _theGameSystem->MainCamera() : nullptr;
  return camera ? camera->GetComponent<FollowCamera>() : nullptr;
}

void GameLevel::ReportContentError(const std::string& line) const {
  engine::Log::Error(line);
  // The log line is written even when the level has no message display.
  if (_message) _message->Show(line, kContentErrorShownFor);
}

void GameLevel::Describe(engine::TypeBuilder<GameLevel>& t) {
  t.Base<Tessel::Level>();
  t.Field("openingDistance", &GameLevel::openingDistance);
  // These strings are the names reflection knows the methods by, separate from the C++
  // identifiers.
  t.Method("ScrollCamera", &GameLevel::ScrollCamera);
  t.Method("OpenGoalPopup", &GameLevel::OpenGoalPopup);
}

PAWTRAIL_REFLECT(GameLevel, "GameLevel") { GameLevel::Describe(t); }
