/*
 * Picks the walker's steering component by whether the platform has a keyboard; it only looks the
 * component up on the walker's object and creates nothing.
 */
#include "game/player/input_base.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/input/input.hpp"
#include "engine/reflect/type_builder.hpp"
#include "game/player/input_keyboard_and_joystick.hpp"
#include "game/player/input_virtual_joystick.hpp"

PAWTRAIL_REFLECT(InputBase, "InputBase") { t.Base<engine::Component>(); }

InputBase* SelectInputSource(engine::SceneObject& walker) {
  if (engine::Input::HasKeyboard()) return walker.GetComponent<InputKeyboardAndJoystick>();
  return walker.GetComponent<InputVirtualJoystick>();
}
