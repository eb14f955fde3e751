/*
 * Merges two sibling input sources into one, choosing between their results anew on each call.
 */
#include "game/player/input_keyboard_and_joystick.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/reflect/type_builder.hpp"
#include "game/player/input_keyboard.hpp"
#include "game/player/input_virtual_joystick.hpp"

PAWTRAIL_REFLECT(InputKeyboardAndJoystick, "InputKeyboardAndJoystick") { t.Base<InputBase>(); }

void InputKeyboardAndJoystick::OnCreate() {
  _keyboard = GetComponent<InputKeyboard>();
  _joystick = GetComponent<InputVirtualJoystick>();
  // A missing source is only logged; UpdateInput treats it as zero, so the other one still steers.
  if (!_keyboard || !_joystick)
    engine::Log::Error("InputKeyboardAndJoystick on " + sceneObject().Name() +
                       " needs an InputKeyboard and an InputVirtualJoystick beside it");
}

engine::Vec3 InputKeyboardAndJoystick::UpdateInput() {
  const engine::Vec3 keys = _keyboard ? _keyboard->UpdateInput() : engine::Vec3{};
  // Called even while the keys steer, because this read also switches the touch controls off when
  // another device is active.
  const engine::Vec3 stick = _joystick ? _joystick->UpdateInput() : engine::Vec3{};
  return keys != engine::Vec3{} ? keys : stick;
}
