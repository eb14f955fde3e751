/*
 * Turns the arguments into a RunOptions in one left-to-right pass that stops at the first bad
 * option or value. It also ties a recording to the options that shaped its run: ShapingOptions
 * picks them from the raw arguments, ReplayNote wraps them in a fixed sentence, and
 * RecordedShapingOptions cuts them out of a recording's first line again. These three work on the
 * argument text, not on a parsed RunOptions, so values keep their spelling.
 */
#include "app/run_options.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace app {
namespace {
// Accepts only text that is a number to its very end: "12" passes, "12x" leaves `end` at the x and
// fails.
bool ParseInt64(const std::string& s, int64_t& out) {
  // Without this check an empty string would pass as 0, since `end` would point at its terminating
  // null.
  if (s.empty()) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an older error would fail
  // a good number.
  errno = 0;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return false;
  out = v;
  return true;
}
// Works like ParseInt64, but strtof also reads "nan" and "inf", so the range checks in
// ParseRunOptions have to turn those away.
bool ParseFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  float v = std::strtof(s.c_str(), &end);
  if (errno != 0 || *end != '\0') return false;
  out = v;
  return true;
}
}  // namespace

const char* UsageLine() {
  return "usage: pawtrail [--headless] [--frames N] [--dt SECONDS] [--data-dir DIR] [--now UNIX] "
         "[--level N] [--seed N] [--input FILE] [--record FILE] [--replay FILE] [--screenshot FILE.png] [--print-course] [--camera-z Z] "
         "[--scene NAME] [--screen NAME] [--autoplay] [--levels A..B] [--audio-out FILE.wav] [--log-events]";
}

const char* HelpText() {
  return "  --headless          run the same loop without a window (default 300 frames)\n"
         "  --frames N          stop after N frames\n"
         "  --dt SECONDS        fixed frame time (deterministic; 1/60 headless by default)\n"
         "  --data-dir DIR      keep preferences, player data and analytics in DIR\n"
         "  --now UNIX          the wall clock at the start, in Unix seconds; it then goes on with the frames\n"
         "  --level N           start level N instead of the start menu\n"
         "  --seed N            seed of the shared random generator\n"
         "  --input FILE        play an input script (JSON lines, see engine/input/input_script.hpp) on top\n"
         "                      of the keyboard, mouse, touches and game pads\n"
         "  --record FILE       write every input event the run received (devices, --input, --replay, the\n"
         "                      bot), frame by frame, as an input script; written when the run ends\n"
         "  --replay FILE       play a recording in place of the devices (their input is ignored; closing\n"
         "                      the window still stops it) until the frame its run stopped at. With the\n"
         "                      same --seed, --now and --dt (a window run timed by the clock brings its\n"
         "                      frame times along), from the same starting data, it repeats the run\n"
         "  --screenshot FILE   write the last frame as a PNG (needs a window and --frames)\n"
         "  --print-course      print the level's course, one section per line, and exit\n"
         "  --camera-z Z        move the main camera Z units up the course once the level is in\n"
         "  --scene NAME        start from this scene instead of \"Startup\"\n"
         "  --screen NAME       open this screen over the level once it is in\n"
         "  --autoplay          the bot plays, through touches on the joystick and the screens' buttons\n"
         "  --levels A..B       play levels A to B in order, one line each and a summary on standard output;\n"
         "                      exit status 0 only when every one was won\n"
         "  --audio-out FILE    write every sample the run mixed to a WAV file at the end (also headless)\n"
         "  --log-events        log every event the game sends on its event bus, with its frame\n";
}

namespace {
// RecordedShapingOptions looks for this text with its leading "# ", while ReplayNote leaves those
// two characters off. After a change to either constant, recordings with the old wording are no
// longer recognised.
constexpr const char* kNoteStart = "# pawtrail --replay FILE";
constexpr const char* kNoteEnd = " repeats this run from the same starting data folder";
}  // namespace

std::string ShapingOptions(const std::vector<std::string>& args) {
  // The table's order is the output's order, however the options were typed.
  static const char* const kShaping[] = {"--levels", "--level", "--scene",  "--screen",
                                         "--camera-z", "--dt", "--now", "--seed"};
  std::string out;
  for (const char* name : kShaping) {
    // The last one given counts, as in ParseRunOptions.
    const std::string* value = nullptr;
    // Stops one short of the end, so a name with no value after it is passed over. Stepping past a
    // value keeps it from being read as a name. "--seed 7 --dt 0.5 --seed 9" comes out as "--dt
    // 0.5 --seed 9".
    for (size_t i = 0; i + 1 < args.size(); ++i)
      if (args[i] == name) value = &args[++i];
    if (value) out += (out.empty() ? "" : " ") + std::string(name) + " " + *value;
  }
  return out;
}

std::string ReplayNote(const std::vector<std::string>& args) {
  const std::string shaping = ShapingOptions(args);
  return std::string(kNoteStart + 2) + (shaping.empty() ? "" : " " + shaping) + kNoteEnd;
}

// An empty string and nothing differ here: the first means a recording made without shaping
// options, the second a first line that is not such a note.
std::optional<std::string> RecordedShapingOptions(const std::string& recording) {
  const std::string first = recording.substr(0, recording.find('\n'));
  const std::string start = kNoteStart, end = kNoteEnd;
  // The length test keeps the start and end from sharing characters, and the size subtractions
  // after it from wrapping around.
  if (first.rfind(start, 0) != 0 || first.size() < start.size() + end.size() ||
      first.compare(first.size() - end.size(), end.size(), end) != 0)
    return std::nullopt;
  std::string shaping = first.substr(start.size(), first.size() - start.size() - end.size());
  if (!shaping.empty() && shaping[0] == ' ') shaping.erase(0, 1);
  return shaping;
}

std::optional<RunOptions> ParseRunOptions(const std::vector<std::string>& args, std::string& error) {
  RunOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like, so "--record --replay" names a file
    // "--replay". Moving `i` on keeps the value from being read as an option, while `a` still
    // refers to the option's name for messages.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    // A value that may not be empty; `what` says what it names.
    auto text = [&](std::string& out, const char* what) -> bool {
      if (!value(out)) return false;
      if (out.empty()) error = a + " needs " + what;
      return !out.empty();
    };
    std::string v;
    int64_t n = 0;
    float f = 0;
    // A whole number from `min` to `max` into `n`; `what` says what it counts.
    auto whole = [&](int64_t min, int64_t max, const char* what) -> bool {
      if (!value(v)) return false;
      // Both bounds are allowed values. They also keep the callers' casts to int or int32_t from
      // losing anything.
      if (ParseInt64(v, n) && n >= min && n <= max) return true;
      error = a + " takes " + what + ", not \"" + v + "\"";
      return false;
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--print-course") {
      o.printCourse = true;
    } else if (a == "--log-events") {
      o.logEvents = true;
    } else if (a == "--audio-out") {
      if (!text(o.audioOut, "a file name")) return std::nullopt;
    } else if (a == "--camera-z") {
      if (!value(v)) return std::nullopt;
      // Written as a negated in-range test because NaN fails both comparisons and is refused that
      // way. The bounds themselves are refused too.
      if (!ParseFloat(v, f) || !(f > -10000.0f && f < 10000.0f)) {
        error = "--camera-z takes a distance along the course, not \"" + v + "\"";
        return std::nullopt;
      }
      o.cameraZ = f;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--levels") {
      if (!value(v)) return std::nullopt;
      const size_t dots = v.find("..");
      int64_t last = 0;
      // The test for missing dots comes first, so `dots` is a real position in both substr calls.
      // "0..9" gives 0 and 9, while "5..2" fails on last < n. The cap on `last` bounds `n` as
      // well, so both fit an int.
      if (dots == std::string::npos || !ParseInt64(v.substr(0, dots), n) || !ParseInt64(v.substr(dots + 2), last) ||
          n < 0 || last < n || last > 1000000) {
        error = "--levels takes a range of level numbers A..B (0 <= A <= B), not \"" + v + "\"";
        return std::nullopt;
      }
      o.levels = std::make_pair(static_cast<int>(n), static_cast<int>(last));
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--frames") {
      if (!whole(0, 100000000, "a whole number of frames")) return std::nullopt;
      o.frames = static_cast<int>(n);
    } else if (a == "--dt") {
      if (!value(v)) return std::nullopt;
      // Zero and NaN fail the first comparison; 1 itself passes.
      if (!ParseFloat(v, f) || !(f > 0.0f) || f > 1.0f) {
        error = "--dt takes a frame time in seconds between 0 and 1, not \"" + v + "\"";
        return std::nullopt;
      }
      o.dt = f;
    } else if (a == "--data-dir") {
      if (!text(o.dataDir, "a folder")) return std::nullopt;
    } else if (a == "--now") {
      if (!whole(0, INT64_MAX, "Unix seconds")) return std::nullopt;
      o.now = n;
    } else if (a == "--level") {
      if (!whole(0, 1000000, "a level number from 0")) return std::nullopt;
      o.level = static_cast<int>(n);
    } else if (a == "--seed") {
      if (!whole(INT32_MIN, INT32_MAX, "a 32-bit integer")) return std::nullopt;
      o.seed = static_cast<int32_t>(n);
    } else if (a == "--input") {
      if (!text(o.inputScript, "an input script file")) return std::nullopt;
    } else if (a == "--record" || a == "--replay") {
      // Both branches are std::string lvalues, so the conditional yields the field itself and
      // `text` writes straight into it.
      if (!text(a == "--record" ? o.record : o.replay, "a file")) return std::nullopt;
    } else if (a == "--scene") {
      if (!text(o.scene, "a scene name")) return std::nullopt;
    } else if (a == "--screen") {
      if (!text(o.screen, "a screen name")) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!text(o.screenshot, "a file name")) return std::nullopt;
    } else {
      error = "unknown option \"" + a + "\"";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace app
