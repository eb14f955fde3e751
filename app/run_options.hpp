#pragma once
// The command line of `pawtrail`.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct RunOptions {
  bool headless = false;
  std::optional<int> frames;      // run this many frames, then exit
  std::optional<float> dt;        // fixed frame time (deterministic mode)
  std::string dataDir;
  std::optional<int64_t> now;     // wall clock at start, Unix seconds
  std::optional<int> level;
  std::optional<int32_t> seed;
  std::string inputScript;  // --input: scripted events on top of the devices' input
  std::string record;       // write the input the run received here, as a script
  std::string replay;       // play such a recording back in place of the devices' input
  std::string screenshot;
  bool printCourse = false;  // print the level's course and exit
  std::optional<float> cameraZ;  // move the main camera this far up the course once the level is in
  // Open this screen (a panel's class name) over the level once it is in.
  std::string screen;
  std::string scene = "Startup";  // the first scene: another one shows content on its own
  std::string audioOut;  // write what was mixed to this WAV file at the end
  bool logEvents = false;  // the messenger logs every event it sends, with its frame
  bool help = false;
  // The bot plays (game/bot); --levels A..B plays levels A to B in order and reports each.
  bool autoplay = false;
  std::optional<std::pair<int, int>> levels;
};

// Parses the arguments (without the program name). On a bad option or value, returns nothing
// and puts the reason in `error`.
std::optional<RunOptions> ParseRunOptions(const std::vector<std::string>& args, std::string& error);
const char* UsageLine();
// What each option does, one line each, for --help.
const char* HelpText();
// The options among `args` that shape a run besides its input (where it starts, frame time,
// clock, seed), in a fixed order: "--levels 0..1 --dt 0.0166 --seed 7".
std::string ShapingOptions(const std::vector<std::string>& args);
// A recording's first line (without "# "): how to replay it, with those options.
std::string ReplayNote(const std::vector<std::string>& args);
// The options a recording's first line names; nothing when it has no such line.
std::optional<std::string> RecordedShapingOptions(const std::string& recording);

}  // namespace app
