#pragma once
// Input scripts: timed input events for exact replays, from tests, `pawtrail --input FILE` and
// `pawtrail --replay FILE`.
// JSON lines: one event object per line; blank lines and lines starting with '#' are skipped.
// Each event has exactly one of "frame" (the 1-based frame at whose start it applies) or "time"
// (seconds since start: the first frame whose time reaches it). Positions are screen pixels from
// the bottom-left corner.
//
//   {"frame": 3, "key": "W", "down": true}           key held from frame 3 ...
//   {"frame": 9, "key": "W", "down": false}          ... released in frame 9
//   {"time": 1.5, "key": "R"}                        no "down": a tap (down, then up next frame)
//   {"frame": 4, "mouse": 0, "down": true, "x": 120, "y": 300}   button 0 (primary), at a point
//   {"frame": 5, "pointer": [140, 320]}              pointer moves
//   {"frame": 6, "touch": 0, "phase": "began", "x": 270, "y": 200}
//   {"frame": 7, "touch": 0, "phase": "moved", "x": 300, "y": 260}   phases: began, moved, ended, canceled
//   {"frame": 2, "gamepad": 0, "connected": true}
//   {"frame": 3, "gamepad": 0, "stick": [0.5, -0.25]}           left stick; "rightStick" for the other
//   {"frame": 4, "gamepad": 0, "button": "A", "down": true}     A B X Y Back Start LeftShoulder
//                                                                RightShoulder DpadUp DpadDown DpadLeft DpadRight
//   {"frame": 1, "screen": [1080, 1920]}            the drawable area changed size (pixels)
//   {"frame": 8, "focus": false}                    the window lost the focus (true: got it back)
//   {"frame": 8, "paused": true}                    the application went to the background
//   {"frame": 900, "quit": true}                    the window was closed: the run ends after frame 900
//   {"frame": 5, "dt": 0.016983}                    frame 5 stood for this many seconds
//
// Recordings (`pawtrail --record FILE`) are scripts in this format, one line per event the input
// module received, in the order it received them, all with "frame". A run whose frames were timed
// by the clock (a window without --dt) also records each frame's time, first in its frame; a
// replay takes those (TakeFrameTimes), and the input module ignores them.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/input_event.hpp"

namespace engine {

class InputScript {
 public:
  // Parses script text. On a bad line, returns false and puts "<label>, line N: reason" in `error`.
  static bool Parse(const std::string& text, const std::string& label, std::vector<InputEvent>& out,
                    std::string& error);
  static bool Load(const std::string& path, std::vector<InputEvent>& out, std::string& error);
  // One event as a line (without the line break) that applies at the start of `frame`, in the
  // style above. Parsing it gives the event back exactly: numbers keep every bit of their floats.
  static std::string Format(const InputEvent& event, uint64_t frame);
  // Removes the frame times from `events` and returns them by frame (index 0 is frame 1; -1 where
  // a frame has none).
  static std::vector<float> TakeFrameTimes(std::vector<InputEvent>& events);
};

}  // namespace engine
