#pragma once
// A desktop window's steering: the keyboard source and the on-screen joystick (driven by a touch
// screen or the mouse) at once. Both are read every frame, so the keyboard's smoothing goes on;
// the keys win while any of them steers, otherwise the joystick does.
#include "engine/core/object.hpp"
#include "game/player/input_base.hpp"

class InputKeyboard;
class InputVirtualJoystick;

class InputKeyboardAndJoystick : public InputBase {
 public:
  engine::Vec3 UpdateInput() override;
  void OnCreate() override;

 private:
  engine::Ref<InputKeyboard> _keyboard;      // on the same object
  engine::Ref<InputVirtualJoystick> _joystick;  // on the same object
};
