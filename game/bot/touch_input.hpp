#pragma once
// The bot's thumb: what it does reaches the game only as touches, queued into the engine's input
// module for the next frame, exactly as an input script's lines would be (and so a recording of
// the run holds them). One finger either holds the on-screen joystick or taps a point.
//
//   touch.Steer({0, 1});      // thumb down on the joystick's spot (once), knob pushed up
//   touch.Steer({});          // knob back over the base: the walker stands, the thumb stays
//   touch.Lift();             // thumb off the screen
//   touch.Tap(buttonCentre);  // down now, up the frame after (lifts the thumb first)
//
// Positions are whole pixels, so a recorded line reads back as the same point; an event is sent
// only when the knob really moves to another pixel.
#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/input/input_event.hpp"

namespace engine {
class InputModule;
}

namespace bot {

class TouchInput {
 public:
  explicit TouchInput(engine::InputModule& input) : _input(&input) {}

  // Holds the joystick with the knob pushed along `direction` (x right, y up the screen; length
  // 0 keeps the knob over the base, any other length pushes it to near the rim).
  void Steer(engine::Vec2 direction);
  void Lift();
  // Needs a free thumb: lifts it first and taps on a later frame; returns whether the tap went
  // out now.
  bool Tap(engine::Vec2 screenPoint);
  bool Holding() const { return _holding; }
  // Frames in which the thumb is still busy with a tap (down, then up).
  bool Busy() const;

 private:
  void Send(engine::TouchPhase phase, engine::Vec2 point, uint64_t frame);
  engine::Vec2 JoystickBase() const;
  float KnobReach() const;

  engine::InputModule* _input;
  bool _holding = false;
  engine::Vec2 _knob;
  uint64_t _freeFrom = 0;  // first frame in which the finger may go down again
};

}  // namespace bot
