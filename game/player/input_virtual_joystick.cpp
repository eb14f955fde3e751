/*
 * Maps the on-screen stick's two-dimensional direction onto the ground plane, its y becoming z.
 */
#include "game/player/input_virtual_joystick.hpp"

#include "engine/input/virtual_joystick.hpp"
#include "engine/reflect/type_builder.hpp"

PAWTRAIL_REFLECT(InputVirtualJoystick, "InputVirtualJoystick") { t.Base<InputBase>(); }

engine::Vec3 InputVirtualJoystick::UpdateInput() {
  engine::VirtualJoystick* touch = engine::VirtualJoystick::Instance();
  if (!touch) return {};
  switch (touch->ActiveDevice()) {
    case engine::InputDevice::None:
      return {};
    case engine::InputDevice::Touch: {
      const engine::Vec2 d = touch->Direction();
      return {d.x, 0, d.y};
    }
    // Any device other than touch lands here, and the switch-off is repeated on each call while it
    // stays active.
    default:
      touch->SetControlsEnabled(false);
      return {};
  }
}
