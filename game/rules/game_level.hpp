#pragma once
// The game's level, the Level component on the root of every level template. It runs the
// level's opening and its end:
//
//   Init (instantiated)  goal initialised, game paused, camera `openingDistance` units short of
//                        the home zone along z, level start reported
//   ScrollCamera (loaded) the camera glides back to the follow camera's start place over
//                        GameSettings.startScrollTime (in-out cubic); then OnFinishScroll:
//                        ScrollFinishEvent, the goal popup (which ends the pause when it closes),
//                        the follow camera on
//   OnLevelSucces        the progression advances, LevelSuccessEvent, the win popup 1.5 s later,
//                        level end and "Game_Time" reported
//   OnLevelFail          the lose popup at once, LevelFailEvent, a retry counted
//
// A level without a home zone, or a game scene whose main camera lacks its FollowCamera, is a
// content error: one error line naming the file, shown on the message display too; the level
// then opens without the missing part and the game goes on.
#include <string>

#include "engine/core/math.hpp"
#include "engine/core/routine.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/tween/tween.hpp"
#include "framework/levels/level.hpp"

namespace Tessel {
class LinearProgressionSystem;
class MessengerSystem;
class UISystem;
}  // namespace Tessel
class FollowCamera;
class GameSystem;
class GoalZone;
class UI_Message;

class GameLevel : public Tessel::Level {
 public:
  static constexpr float kWinPopupDelay = 1.5f;  // seconds after the win

  // How far short of the home zone (along z) the camera opens the level, at its own height: the
  // distance at which the game camera has the home zone in view. 40 suits a camera that looks
  // far ahead; the shipped levels author what suits the game scene's camera.
  float openingDistance = 40;
  // The camera position found at Init, before the camera was moved.
  engine::Vec3 playerCameraPosition;

  void Init() override;
  void ScrollCamera();
  void OnLevelLoadFinished() { ScrollCamera(); }
  void OnFinishScroll();
  void OpenGoalPopup();
  void OnLevelSucces() override;
  void OnLevelFail() override;
  engine::Routine OpenWinScreen();
  void End() override;
  void OnDeactivate() override;
  void OnDestroy() override;

  static void Describe(engine::TypeBuilder<GameLevel>& t);

 private:
  FollowCamera* MainFollowCamera() const;
  void ReportContentError(const std::string& line) const;

  engine::Ref<Tessel::LinearProgressionSystem> _progressionSystem;
  engine::Ref<Tessel::MessengerSystem> _messengerSystem;
  engine::Ref<Tessel::UISystem> _uiSystem;
  engine::Ref<UI_Message> _message;
  engine::Ref<GoalZone> _goalZone;
  engine::Ref<GameSystem> _theGameSystem;
  float _enterTimestamp = 0;
  engine::Ref<engine::Tween> _scroll;
};
