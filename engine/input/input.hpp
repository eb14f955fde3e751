#pragma once
// Static access to the current engine's input (see input_module.hpp). Without an input module
// every query answers "nothing held, nothing pressed".
//
//   if (engine::Input::GetKeyDown(engine::Key::R)) Reload();
//   if (engine::Input::GetMouseButtonDown(0)) Throw(engine::Input::MousePosition());
#include <string>
#include <vector>

#include "engine/input/input_module.hpp"

namespace engine {

class Input {
 public:
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);  // went down in this frame
  static bool GetKeyUp(Key key);    // went up in this frame
  static bool GetMouseButton(int button);  // 0 primary, 1 secondary, 2 middle
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 MousePosition();  // pixels, origin bottom-left
  static float GetAxis(const std::string& name);  // "Mouse X", "Mouse Y"
  static int TouchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& Touches();
  static GamepadState Gamepad(int index);
  // False without an input module.
  static bool HasKeyboard();
  static InputModule* Module();
};

}  // namespace engine
