/*
 * Turns four configurable keys into a unit direction, with `dir` carrying the smoothing from one
 * call to the next.
 */
#include "game/player/input_keyboard.hpp"

#include "engine/input/input.hpp"
#include "engine/reflect/type_builder.hpp"

PAWTRAIL_REFLECT(InputKeyboard, "InputKeyboard") {
  t.Base<InputBase>();
  t.Field("_leftInput", &InputKeyboard::_leftInput);
  t.Field("_rightInput", &InputKeyboard::_rightInput);
  t.Field("_upInput", &InputKeyboard::_upInput);
  t.Field("_downInput", &InputKeyboard::_downInput);
  t.Field("_smoothFactor", &InputKeyboard::_smoothFactor);
  t.Field("dir", &InputKeyboard::dir);
}

engine::Vec3 InputKeyboard::UpdateInput() {
  using engine::Input;
  // Remembers whether a sideways key is held, so that `dir` is cleared only when neither axis has
  // one.
  bool horizontal = true;
  if (Input::GetKey(_leftInput))
    dir += engine::Vec3(-1, 0, 0) * _smoothFactor;
  else if (Input::GetKey(_rightInput))
    dir += engine::Vec3(1, 0, 0) * _smoothFactor;
  else
    horizontal = false;

  if (Input::GetKey(_upInput))
    dir += engine::Vec3(0, 0, 1) * _smoothFactor;
  else if (Input::GetKey(_downInput))
    dir += engine::Vec3(0, 0, -1) * _smoothFactor;
  else if (!horizontal)
    dir = {};

  // From (1, 0, 0), one frame of the up key at 0.2 gives (1, 0, 0.2), normalised to about (0.98,
  // 0, 0.20).
  dir = dir.Normalized();
  return dir;
}
