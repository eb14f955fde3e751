#pragma once
// Where the walker's steering comes from: one direction on the ground plane per frame, x sideways
// (right positive), z forward (up the screen positive), y always 0. The walker turns it into a
// world direction relative to the camera. The sources: InputKeyboard, InputMouse,
// InputVirtualJoystick, and InputKeyboardAndJoystick for a desktop window; SelectInputSource
// picks the one for this platform.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

class InputBase : public engine::Component {
 public:
  // Called once per frame while the walker may move.
  virtual engine::Vec3 UpdateInput() = 0;
};

// The source a walker on this object steers with: on a platform with a keyboard the
// InputKeyboardAndJoystick (so the arrow keys and the on-screen joystick both work), without one
// the InputVirtualJoystick. Null when the object lacks that component.
InputBase* SelectInputSource(engine::SceneObject& walker);
