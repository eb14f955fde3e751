#pragma once
// Steering by the on-screen joystick of the touch controls (engine::VirtualJoystick, placed in
// the game scene). While a game pad is the active device the touch controls are switched off
// and the result is zero.
#include "game/player/input_base.hpp"

class InputVirtualJoystick : public InputBase {
 public:
  engine::Vec3 UpdateInput() override;
};
