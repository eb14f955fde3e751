#pragma once
// Steering by dragging with the primary mouse button: the pointer's movement this frame
// ("Mouse X", "Mouse Y") while the button is held, zero otherwise. Available; no walker selects it.
#include "game/player/input_base.hpp"

class InputMouse : public InputBase {
 public:
  engine::Vec3 UpdateInput() override;
};
