#pragma once
// Steering by four held keys (authored: the arrow keys). The direction is kept from frame to
// frame and each frame nudged by `_smoothFactor` of a unit axis towards the held keys, then
// normalised, so it turns gradually; releasing every key stops at once. Left wins over right and
// up over down when both are held.
#include "engine/input/key.hpp"
#include "game/player/input_base.hpp"

class InputKeyboard : public InputBase {
 public:
  engine::Key _leftInput = engine::Key::None;
  engine::Key _rightInput = engine::Key::None;
  engine::Key _upInput = engine::Key::None;
  engine::Key _downInput = engine::Key::None;
  float _smoothFactor = 0.2f;
  engine::Vec3 dir;

  engine::Vec3 UpdateInput() override;
};
