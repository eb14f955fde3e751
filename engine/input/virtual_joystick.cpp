/*
 * Turns touches, mouse button 0 or a pad's left stick into one direction, and draws the held
 * joystick as discs. A press sets _held and starts _origin and _pointer at the same spot; later
 * updates move _pointer for that same finger or the mouse until Release. After that, the device
 * used last picks the source of _direction. DrawScreen reads the same origin and pointer, so it
 * shows what the latest update left. Activation joins the active list and the renderer's screen
 * passes, and deactivation leaves both.
 */
#include "engine/input/virtual_joystick.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/input/input_module.hpp"
#include "engine/reflect/type_builder.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/texture.hpp"

PAWTRAIL_REFLECT(engine::VirtualJoystick, "VirtualJoystick") {
  t.Base<engine::Component>();
  t.Field("radius", &engine::VirtualJoystick::radius);
  t.Field("knobRadius", &engine::VirtualJoystick::knobRadius);
  t.Field("deadZone", &engine::VirtualJoystick::deadZone);
  t.Field("baseColor", &engine::VirtualJoystick::baseColor);
  t.Field("knobColor", &engine::VirtualJoystick::knobColor);
  t.Field("knobRimColor", &engine::VirtualJoystick::knobRimColor);
  t.Field("knobRim", &engine::VirtualJoystick::knobRim);
  t.Field("enableControlsOnTouch", &engine::VirtualJoystick::enableControlsOnTouch);
}

namespace engine {
namespace {
constexpr int kDrawOrder = 1000;  // over the user interface
}

VirtualJoystick* VirtualJoystick::Instance() { return ActiveList<VirtualJoystick>::First(); }

// A radius of 90 on a screen 1920 pixels high gives 180.
float VirtualJoystick::PixelRadius() const { return radius * static_cast<float>(Screen::Height()) / 960.0f; }

Vec2 VirtualJoystick::KnobPosition() const {
  Vec2 d = _pointer - _origin;
  float r = PixelRadius();
  // Only the drawn knob stops at the rim: _pointer keeps the finger's real position, and
  // ApplyDeadZone caps the direction separately.
  if (d.Length() > r) d = d.Normalized() * r;
  return _origin + d;
}

void VirtualJoystick::SetControlsEnabled(bool enabled) {
  _controlsEnabled = enabled;
  // UpdateFromInput checks _controlsEnabled only when a press starts, so a hold already under way
  // has to be dropped here.
  if (!enabled) Release();
}

void VirtualJoystick::Release() {
  _held = _heldByMouse = false;
  _finger = -1;
  // With the pad active, _direction came from its stick, so letting go of the screen leaves it
  // alone.
  if (_device == InputDevice::Touch) _direction = {};
}

Vec2 VirtualJoystick::ApplyDeadZone(Vec2 v) const {
  float m = v.Length();
  if (m > 1) {
    v = v / m;
    m = 1;
  }
  // The upper limit keeps 1 - dz above zero for the division below.
  float dz = Clamp(deadZone, 0.0f, 0.99f);
  if (m <= dz) return {};
  // Rescales so that the length starts from 0 at the dead zone's edge: with dz 0.15, a length of
  // 0.575 becomes 0.425 / 0.85 = 0.5.
  return v * ((m - dz) / (1 - dz) / m);
}

void VirtualJoystick::UpdateFromInput(const InputModule& input) {
  // A new touch while free takes the joystick; the mouse stands in only when it is a real mouse.
  if (!_held) {
    const Touch* began = nullptr;
    for (const Touch& t : input.Touches())
      if (t.phase == TouchPhase::Began) {
        began = &t;
        break;
      }
    bool mouseDown = !began && input.GetMouseButtonDown(0) && !input.MouseFromTouch();
    // A press that lands on a button of the interface is the button's alone.
    const Engine* e = Engine::Instance();
    if ((began || mouseDown) && e && e->IsPressClaimed(began ? began->position : input.MousePosition())) {
      began = nullptr;
      mouseDown = false;
    }
    // Comes after the claim check, so a press on an interface button does not switch the controls
    // on.
    if ((began || mouseDown) && !_controlsEnabled && enableControlsOnTouch) _controlsEnabled = true;
    if ((began || mouseDown) && _controlsEnabled) {
      _held = true;
      _heldByMouse = !began;
      _finger = began ? began->fingerId : -1;
      _origin = _pointer = began ? began->position : input.MousePosition();
      _device = InputDevice::Touch;
    }
  } else if (_heldByMouse) {
    _pointer = input.MousePosition();
    if (!input.GetMouseButton(0)) Release();
  } else {
    auto it = std::find_if(input.Touches().begin(), input.Touches().end(),
                           [&](const Touch& t) { return t.fingerId == _finger; });
    // A finger that has vanished from the list counts as lifted; otherwise the joystick would stay
    // held.
    if (it == input.Touches().end() || it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) {
      if (it != input.Touches().end()) _pointer = it->position;
      Release();
    } else {
      _pointer = it->position;
    }
  }

  // A game pad in use takes over unless a finger holds the joystick.
  const GamepadState* pad = nullptr;
  for (int i = 0; i < InputModule::kMaxGamepads; ++i)
    if (input.Gamepad(i).connected) {
      pad = &input.Gamepad(i);
      break;
    }
  if (pad && !_held && (pad->leftStick.Length() > deadZone || pad->AnyPressed())) _device = InputDevice::Gamepad;

  // The device stays chosen until another is used, so an unplugged pad gives zero. The floor of
  // one pixel avoids dividing by a zero radius.
  if (_device == InputDevice::Touch)
    _direction = _held ? ApplyDeadZone((_pointer - _origin) / std::max(1.0f, PixelRadius())) : Vec2{};
  else if (_device == InputDevice::Gamepad)
    _direction = pad ? ApplyDeadZone(pad->leftStick) : Vec2{};
  else
    _direction = {};
}

void VirtualJoystick::DrawScreen(ScreenDrawContext& c) {
  if (!_held || !_controlsEnabled) return;
  if (!_disc) _disc = Texture::Disc(128);
  float r = PixelRadius(), k = knobRadius * static_cast<float>(c.height) / 960.0f;
  Vec2 knob = KnobPosition();
  c.sprites.Draw(_disc.get(), {_origin.x - r, _origin.y - r, 2 * r, 2 * r}, baseColor);
  // The rim is a larger disc under the knob, so a translucent knob lets its colour show through.
  if (knobRimColor.a > 0) {
    const float o = k + knobRim * static_cast<float>(c.height) / 960.0f;
    c.sprites.Draw(_disc.get(), {knob.x - o, knob.y - o, 2 * o, 2 * o}, knobRimColor);
  }
  c.sprites.Draw(_disc.get(), {knob.x - k, knob.y - k, 2 * k, 2 * k}, knobColor);
}

void VirtualJoystick::OnActivate() {
  ActiveList<VirtualJoystick>::Add(this, _activeSlot);
  if (Engine* e = Engine::Instance())
    if (Renderer* r = e->GetModule<Renderer>()) r->AddScreenPass(this, kDrawOrder);
}

void VirtualJoystick::OnDeactivate() {
  ActiveList<VirtualJoystick>::Remove(this, _activeSlot);
  if (Engine* e = Engine::Instance())
    if (Renderer* r = e->GetModule<Renderer>()) r->RemoveScreenPass(this);
  // Without this, a hold would survive until the next activation and look for an old finger.
  Release();
}

}  // namespace engine
