/*
 * Reports the pointer's movement as an unnormalised ground direction, with vertical mouse motion
 * becoming z.
 */
#include "game/player/input_mouse.hpp"

#include "engine/input/input.hpp"
#include "engine/reflect/type_builder.hpp"

PAWTRAIL_REFLECT(InputMouse, "InputMouse") { t.Base<InputBase>(); }

engine::Vec3 InputMouse::UpdateInput() {
  using engine::Input;
  if (!Input::GetMouseButton(0)) return {};
  return {Input::GetAxis("Mouse X"), 0, Input::GetAxis("Mouse Y")};
}
