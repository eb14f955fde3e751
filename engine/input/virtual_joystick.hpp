#pragma once
// The on-screen joystick of the touch controls. It appears under the thumb where a touch begins
// (or where mouse button 0 goes down, on desktop): a base disc stays there and a knob follows the
// finger within the base's radius. Its direction is the knob's offset over the radius, zero inside
// the dead zone and rising to length 1 at the rim; x right, y up the screen.
//
// The active input device is the one used last: none until something is used, touch when a touch
// (or the mouse) starts the joystick, game pad when a pad's stick leaves the dead zone or a pad
// button is pressed; with a game pad active, its left stick gives the direction.
//
// A touch (or mouse press) that begins on something the interface claims, a button, never starts
// the joystick (Engine::IsPressClaimed).
//
// Touch controls can be switched off and on as a whole (SetControlsEnabled); while off, touches
// are ignored and nothing is shown. With `enableControlsOnTouch` set, the next touch switches
// them on again (the flag stays set).
//
// The input module updates every joystick at the start of the frame, before any hook runs.
#include <memory>

#include "engine/core/active_list.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/render/screen_pass.hpp"

namespace engine {

class InputModule;
class Texture;

enum class InputDevice { None, Touch, Gamepad };

class VirtualJoystick : public Component, public ScreenPass {
 public:
  // Sizes in pixels of a 960-pixel-high screen; they scale with the screen's height.
  float radius = 90;
  float knobRadius = 40;
  float deadZone = 0.15f;  // fraction of the radius (and of a pad stick's range)
  Color baseColor{1, 1, 1, 0.3f};
  Color knobColor{1, 1, 1, 0.75f};
  // A ring of this colour and width (pixels of a 960-pixel-high screen) round the knob; clear:
  // none.
  Color knobRimColor = Color::Clear();
  float knobRim = 5;
  bool enableControlsOnTouch = false;

  // The first joystick on an active object, or null.
  static VirtualJoystick* Instance();

  Vec2 Direction() const { return _direction; }
  InputDevice ActiveDevice() const { return _device; }
  bool ControlsEnabled() const { return _controlsEnabled; }
  void SetControlsEnabled(bool enabled);
  // Held by a finger or the mouse right now.
  bool IsHeld() const { return _held; }
  Vec2 BasePosition() const { return _origin; }
  Vec2 KnobPosition() const;
  float PixelRadius() const;

  void UpdateFromInput(const InputModule& input);
  void DrawScreen(ScreenDrawContext& context) override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  Vec2 ApplyDeadZone(Vec2 v) const;
  void Release();

  ActiveSlot<VirtualJoystick> _activeSlot;
  bool _controlsEnabled = true;
  bool _held = false;
  bool _heldByMouse = false;
  int _finger = -1;
  Vec2 _origin, _pointer, _direction;
  InputDevice _device = InputDevice::None;
  std::shared_ptr<Texture> _disc;
};

}  // namespace engine
