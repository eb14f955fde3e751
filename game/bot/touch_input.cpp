/*
 * Turns steering, lifting and tapping into touch events stamped with the frame they are meant for,
 * the coming one or the one after. _holding and _knob remember the thumb between calls, and
 * _freeFrom keeps the next touch back until the last press or release has had its frame. Calls
 * made while Busy are dropped, not queued, so callers have to repeat them.
 */
#include "game/bot/touch_input.hpp"

#include <cmath>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/input/input_module.hpp"
#include "engine/input/virtual_joystick.hpp"
#include "engine/render/screen.hpp"

namespace bot {
namespace {
constexpr int kFinger = 0;
// The thumb rests low in the middle of the screen, clear of the heads-up display's buttons.
constexpr float kBaseX = 0.5f, kBaseY = 0.13f;
constexpr float kReachOfRadius = 0.85f;

uint64_t NextFrame() {
  engine::Engine* e = engine::Engine::Instance();
  return e ? e->Timing().frameCount + 1 : 1;
}
engine::Vec2 WholePixels(engine::Vec2 p) { return {std::round(p.x), std::round(p.y)}; }
}  // namespace

engine::Vec2 TouchInput::JoystickBase() const {
  return WholePixels({static_cast<float>(engine::Screen::Width()) * kBaseX,
                      static_cast<float>(engine::Screen::Height()) * kBaseY});
}

float TouchInput::KnobReach() const {
  const engine::VirtualJoystick* stick = engine::VirtualJoystick::Instance();
  // Without a joystick the radius is scaled from 90 pixels at a height of 960: a height of 1920
  // gives 180, and so a reach of 153.
  const float radius = stick ? stick->PixelRadius() : 90.0f * static_cast<float>(engine::Screen::Height()) / 960.0f;
  return radius * kReachOfRadius;
}

bool TouchInput::Busy() const { return NextFrame() < _freeFrom; }

void TouchInput::Send(engine::TouchPhase phase, engine::Vec2 point, uint64_t frame) {
  engine::InputEvent e;
  e.kind = engine::InputEventKind::Touch;
  e.frame = frame;
  e.finger = kFinger;
  e.phase = phase;
  e.position = point;
  _input->AddScript(std::vector<engine::InputEvent>{e});
}

void TouchInput::Steer(engine::Vec2 direction) {
  if (Busy()) return;
  const engine::Vec2 base = JoystickBase();
  const float length = direction.Length();
  const engine::Vec2 knob = WholePixels(length > 1e-4f ? base + direction * (KnobReach() / length) : base);
  const uint64_t frame = NextFrame();
  if (!_holding) {
    // A touch begins where the thumb lands: the joystick's base goes there.
    Send(engine::TouchPhase::Began, base, frame);
    _holding = true;
    _knob = base;
    _freeFrom = frame + 1;
    return;
  }
  if (knob == _knob) return;
  Send(engine::TouchPhase::Moved, knob, frame);
  _knob = knob;
}

void TouchInput::Lift() {
  if (!_holding || Busy()) return;
  const uint64_t frame = NextFrame();
  Send(engine::TouchPhase::Ended, _knob, frame);
  _holding = false;
  _freeFrom = frame + 1;
}

bool TouchInput::Tap(engine::Vec2 screenPoint) {
  // Lifting takes up the coming frame, so a held thumb makes this call return false and the caller
  // has to ask again.
  if (_holding) Lift();
  if (Busy()) return false;
  const engine::Vec2 p = WholePixels(screenPoint);
  const uint64_t frame = NextFrame();
  Send(engine::TouchPhase::Began, p, frame);
  Send(engine::TouchPhase::Ended, p, frame + 1);
  // With frameCount at 100 the finger goes down in 101 and up in 102, so 103 is the first frame
  // open to another touch.
  _freeFrom = frame + 2;
  return true;
}

}  // namespace bot
