#pragma once
// The popup at the start of a level: "Save {0} dogs!" with the home zone's number to save. It
// pauses the game while it is shown and closes itself after `_countdown` seconds, or earlier on
// its button (ClosePopup), which ends the pause. A bar (`_countdownBar`, optional) shrinks from
// full to empty over the countdown.
#include "engine/core/math.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "framework/ui/ui_panel.hpp"

class GameSystem;

class UI_GoalPopup : public Tessel::UIPanel {
 public:
  static constexpr const char* kText = "Save {0} dogs!";

  void OnCreate() override;
  void OnOpen() override;
  void OnFrame() override;
  void ClosePopup();

  bool IsClosed() const { return _isClosed; }
  float Countdown() const { return _countdown; }

  static void Describe(engine::TypeBuilder<UI_GoalPopup>& t);

 private:
  void ShowRemaining();

  engine::Ref<engine::Text> _text;
  float _countdown = 3;
  float _timeCounter = 0;
  bool _isClosed = true;
  engine::Ref<engine::RectTransform> _countdownBar;
  engine::Vec2 _countdownBarSize;  // the bar's authored (full) size
  engine::Ref<GameSystem> _gameSystem;
};
