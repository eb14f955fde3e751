#pragma once
// Input scripts: timed input events for exact replays, from tests or `pawtrail --input FILE`.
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
};

}  // namespace engine
