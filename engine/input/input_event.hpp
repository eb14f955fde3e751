#pragma once
// One input happening: what the platform reports (through SDL), what a program (a bot) queues,
// and what input scripts replay and recordings hold.
#include <cstdint>
#include <optional>

#include "engine/core/math.hpp"
#include "engine/input/key.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

enum class GamepadButton { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight, Count };

enum class InputEventKind {
  Key,            // key, down (tap: down now, up in the next frame)
  MouseButton,    // button, down (tap likewise), optional position
  PointerMove,    // position
  Touch,          // finger, phase, position
  GamepadConnect, // pad, connected
  GamepadStick,   // pad, stick index (0 left, 1 right), stick
  GamepadButton,  // pad, padButton, down
  // The window's side of a run, so a recording holds all that changes the game:
  ScreenSize,     // width, height: the drawable area (pixels) the game lays out for
  Focus,          // focused
  Pause,          // paused: the application went to the background (or came back)
  Quit,           // the window was closed: the run ends after this frame
  FrameTime,      // frameTime: the seconds this frame stood for, in a run timed by the clock
};

struct InputEvent {
  InputEventKind kind = InputEventKind::Key;
  // When a scripted event applies: at the start of this frame (1 is the first), or in the first
  // frame whose time since start reaches `time`. Platform events apply at once.
  std::optional<uint64_t> frame;
  std::optional<double> time;
  int line = 0;  // script line, for messages

  Key key = Key::None;
  bool down = true;
  bool tap = false;
  int button = 0;
  std::optional<Vec2> position;  // pixels, origin bottom-left
  int finger = 0;
  TouchPhase phase = TouchPhase::Began;
  int pad = 0;
  bool connected = true;
  int stickIndex = 0;
  Vec2 stick;
  GamepadButton padButton = GamepadButton::A;
  int width = 0, height = 0;
  bool focused = true;
  bool paused = false;
  float frameTime = 0;
};

}  // namespace engine
