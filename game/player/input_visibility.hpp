#pragma once
// Hides the touch joystick while the game is paused (a popup open, the level's opening scroll)
// and brings it back when the game resumes. Sits on the object of the touch controls.
#include "engine/core/component.hpp"
#include "engine/input/virtual_joystick.hpp"

class InputVisibility : public engine::Component {
 public:
  engine::Ref<engine::VirtualJoystick> _touchManager;

  void OnGamePaused();
  void OnGameResumed();

  void OnCreate() override;
  void OnFirstFrame() override;
};
