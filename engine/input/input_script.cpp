/*
 * Converts input events to and from one-line JSON text. Parse goes through the text line by line,
 * and ParseEvent checks one object and picks the event's kind from the first known key it finds.
 * The checking helpers throw LineError on a bad value, which Parse turns into a message with the
 * line number. Format writes the same fields straight into a string, with the button names the
 * reader uses. TakeFrameTimes works on an already parsed list and splits the frame times from the
 * real input.
 */
#include "engine/input/input_script.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/float_text.hpp"
#include "engine/platform/files.hpp"
#include "engine/reflect/json_text.hpp"

namespace engine {
namespace {
using json = Json;

constexpr int kMaxScreenSide = 16384;

// Not derived from std::exception, so Parse needs a catch of its own for it.
struct LineError {
  std::string what;
};

[[noreturn]] void Fail(const std::string& what) { throw LineError{what}; }

float Number(const json& j, const char* name) {
  if (!j.is_number()) Fail(std::string("\"") + name + "\" must be a number");
  // 1e39 would become infinity as a float.
  if (!(std::fabs(j.get<double>()) <= std::numeric_limits<float>::max()))
    Fail(std::string("\"") + name + "\" is out of range");
  return j.get<float>();
}

Vec2 Pair(const json& j, const char* name) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
    Fail(std::string("\"") + name + "\" must be a list of two numbers");
  return {Number(j[0], name), Number(j[1], name)};
}

bool Flag(const json& j, const char* name) {
  if (!j.is_boolean()) Fail(std::string("\"") + name + "\" must be true or false");
  return j.get<bool>();
}

// A number written as 2.0 is a float to the JSON library and is refused. The bounds are tested in
// 64 bits before narrowing to int, so 4294967296 is reported as too large and does not wrap to 0.
int Index(const json& j, const char* name, int max) {
  if (!j.is_number_integer() || j.get<int64_t>() < 0 || j.get<int64_t>() > max)
    Fail(std::string("\"") + name + "\" must be a whole number from 0 to " + std::to_string(max));
  return j.get<int>();
}

// Gives no value when both coordinates are absent, which the caller may allow; just one of them is
// an error.
std::optional<Vec2> Position(const json& o) {
  bool hasX = o.contains("x"), hasY = o.contains("y");
  if (hasX != hasY) Fail("a position needs both \"x\" and \"y\"");
  if (!hasX) return std::nullopt;
  return Vec2{Number(o["x"], "x"), Number(o["y"], "y")};
}

constexpr const char* kButtonNames[] = {"A",           "B",             "X",      "Y",        "Back",     "Start",
                                        "LeftShoulder", "RightShoulder", "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};
// A name's index is its button's numeric value, for reading and for writing, so this list and the
// enum must keep the same order. The assert catches a missing name but not two swapped ones.
static_assert(std::size(kButtonNames) == static_cast<size_t>(GamepadButton::Count));

GamepadButton ButtonFromName(const std::string& s) {
  for (size_t i = 0; i < std::size(kButtonNames); ++i)
    if (s == kButtonNames[i]) return static_cast<GamepadButton>(i);
  Fail("unknown game pad button \"" + s + "\"");
}

const char* PhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Canceled: return "canceled";
    case TouchPhase::Stationary: break;
  }
  return "moved";  // never sent as an event; a finger that stays put sends nothing
}

// The shortest decimal that reads back as the same float through the parser (which reads a
// double, then narrows it); where narrowing could round the other way, the double's digits.
std::string FloatText(float v) {
  // JSON has no way to write infinity or NaN, and a line holding one could not be parsed again.
  if (!std::isfinite(v)) v = 0;
  if (v == 0 && std::signbit(v)) return "-0.0";  // "-0" would read as the integer 0
  std::string out = ShortestText(v);
  if (static_cast<float>(std::strtod(out.c_str(), nullptr)) != v) out = ShortestText(static_cast<double>(v));
  return out;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }
const char* Bool(bool b) { return b ? "true" : "false"; }

// The order of the tests decides the kind when a line holds several event keys: one with both
// "key" and "mouse" is a key event. Fields that the chosen kind does not use are ignored without
// an error.
InputEvent ParseEvent(const json& o) {
  if (!o.is_object()) Fail("each line must be one JSON object");
  InputEvent e;
  bool hasFrame = o.contains("frame"), hasTime = o.contains("time");
  if (hasFrame == hasTime) Fail("give exactly one of \"frame\" or \"time\"");
  if (hasFrame) {
    if (!o["frame"].is_number_integer() || o["frame"].get<int64_t>() < 1) Fail("\"frame\" must be a whole number from 1");
    e.frame = o["frame"].get<uint64_t>();
  } else {
    float t = Number(o["time"], "time");
    if (t < 0) Fail("\"time\" must not be negative");
    e.time = t;
  }
  // Shared by keys, mouse buttons and pad buttons: a missing "down" is what makes the event a tap.
  auto downOrTap = [&]() {
    if (o.contains("down"))
      e.down = Flag(o["down"], "down");
    else
      e.tap = true;
  };
  if (o.contains("key")) {
    e.kind = InputEventKind::Key;
    if (!o["key"].is_string()) Fail("\"key\" must be a key name");
    auto k = KeyFromName(o["key"].get<std::string>());
    // "None" is in the name table, so the lookup finds it; it has to be refused separately.
    if (!k || *k == Key::None) Fail("unknown key \"" + o["key"].get<std::string>() + "\"");
    e.key = *k;
    downOrTap();
  } else if (o.contains("mouse")) {
    e.kind = InputEventKind::MouseButton;
    e.button = Index(o["mouse"], "mouse", 2);
    e.position = Position(o);
    downOrTap();
  } else if (o.contains("pointer")) {
    e.kind = InputEventKind::PointerMove;
    e.position = Pair(o["pointer"], "pointer");
  } else if (o.contains("touch")) {
    e.kind = InputEventKind::Touch;
    e.finger = Index(o["touch"], "touch", 9);
    if (!o.contains("phase") || !o["phase"].is_string()) Fail("a touch needs a \"phase\"");
    std::string p = o["phase"].get<std::string>();
    if (p == "began")
      e.phase = TouchPhase::Began;
    else if (p == "moved")
      e.phase = TouchPhase::Moved;
    else if (p == "ended")
      e.phase = TouchPhase::Ended;
    else if (p == "canceled")
      e.phase = TouchPhase::Canceled;
    else
      Fail("unknown touch phase \"" + p + "\" (began, moved, ended, canceled)");
    e.position = Position(o);
    // A finger that ends or is canceled may leave its position out.
    if (!e.position && (e.phase == TouchPhase::Began || e.phase == TouchPhase::Moved))
      Fail("a touch that begins or moves needs \"x\" and \"y\"");
  } else if (o.contains("gamepad")) {
    e.pad = Index(o["gamepad"], "gamepad", 3);
    if (o.contains("connected")) {
      e.kind = InputEventKind::GamepadConnect;
      e.connected = Flag(o["connected"], "connected");
    } else if (o.contains("stick") || o.contains("rightStick")) {
      e.kind = InputEventKind::GamepadStick;
      // With both sticks on one line the left one wins, here and in the next statement.
      e.stickIndex = o.contains("stick") ? 0 : 1;
      e.stick = Pair(o.contains("stick") ? o["stick"] : o["rightStick"], "stick");
    } else if (o.contains("button")) {
      e.kind = InputEventKind::GamepadButton;
      if (!o["button"].is_string()) Fail("\"button\" must be a button name");
      e.padButton = ButtonFromName(o["button"].get<std::string>());
      downOrTap();
    } else {
      Fail("a game pad event needs \"connected\", \"stick\", \"rightStick\" or \"button\"");
    }
  } else if (o.contains("screen")) {
    e.kind = InputEventKind::ScreenSize;
    const json& size = o["screen"];
    if (!size.is_array() || size.size() != 2) Fail("\"screen\" must be a list of two whole numbers");
    e.width = Index(size[0], "screen", kMaxScreenSide);
    e.height = Index(size[1], "screen", kMaxScreenSide);
    // Index lets 0 through, so the lower bound needs its own test.
    if (e.width < 1 || e.height < 1) Fail("\"screen\" must be at least 1 pixel wide and high");
  } else if (o.contains("focus")) {
    e.kind = InputEventKind::Focus;
    e.focused = Flag(o["focus"], "focus");
  } else if (o.contains("paused")) {
    e.kind = InputEventKind::Pause;
    e.paused = Flag(o["paused"], "paused");
  } else if (o.contains("dt")) {
    e.kind = InputEventKind::FrameTime;
    // TakeFrameTimes files these by frame number and could not place one given by "time".
    if (!hasFrame) Fail("a frame time (\"dt\") needs a \"frame\"");
    e.frameTime = Number(o["dt"], "dt");
    if (!(e.frameTime >= 0 && e.frameTime <= 1)) Fail("\"dt\" must be from 0 to 1 second");
  } else if (o.contains("quit")) {
    e.kind = InputEventKind::Quit;
    if (!Flag(o["quit"], "quit")) Fail("\"quit\" can only be true");
  } else {
    Fail("unknown event: expected \"key\", \"mouse\", \"pointer\", \"touch\", \"gamepad\", \"screen\", "
         "\"focus\", \"paused\", \"quit\" or \"dt\"");
  }
  return e;
}
}  // namespace

bool InputScript::Parse(const std::string& text, const std::string& label, std::vector<InputEvent>& out,
                        std::string& error) {
  // Events gather here first, so a bad line leaves the caller's `out` as it was. On success they
  // replace its contents.
  std::vector<InputEvent> events;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Blank lines and comments are counted too, so the number matches what a text editor shows.
    ++number;
    // The '\r' makes an empty line in a file with Windows line endings count as blank.
    size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    try {
      InputEvent e = ParseEvent(ParseJson(line, label));
      e.line = number;
      events.push_back(e);
    } catch (const LineError& le) {
      error = label + ", line " + std::to_string(number) + ": " + le.what;
      return false;
    } catch (const ContentError& ce) {
      error = label + ", line " + std::to_string(number) + ": not valid JSON (" + ce.Detail() + ")";
      return false;
    } catch (const std::exception& e) {
      error = label + ", line " + std::to_string(number) + ": " + e.what();
      return false;
    }
  }
  out = std::move(events);
  return true;
}

// The frame comes from the argument and not from `e.frame`, so an event that was scheduled by
// "time" is also written with the frame it applied in.
std::string InputScript::Format(const InputEvent& e, uint64_t frame) {
  std::string line = "{\"frame\": " + std::to_string(frame);
  auto field = [&](const char* name, const std::string& value) { line += std::string(", \"") + name + "\": " + value; };
  auto position = [&]() {
    if (!e.position) return;
    field("x", FloatText(e.position->x));
    field("y", FloatText(e.position->y));
  };
  auto pair = [&](Vec2 v) { return "[" + FloatText(v.x) + ", " + FloatText(v.y) + "]"; };
  auto downOrTap = [&]() {
    // A tap is written by leaving "down" out, the form ParseEvent reads back as a tap.
    if (!e.tap) field("down", Bool(e.down));
  };
  switch (e.kind) {
    case InputEventKind::Key:
      field("key", Quoted(KeyName(e.key)));
      downOrTap();
      break;
    case InputEventKind::MouseButton:
      field("mouse", std::to_string(e.button));
      downOrTap();
      position();
      break;
    case InputEventKind::PointerMove:
      field("pointer", pair(e.position.value_or(Vec2{})));
      break;
    case InputEventKind::Touch:
      field("touch", std::to_string(e.finger));
      field("phase", Quoted(PhaseName(e.phase)));
      position();
      break;
    case InputEventKind::GamepadConnect:
      field("gamepad", std::to_string(e.pad));
      field("connected", Bool(e.connected));
      break;
    case InputEventKind::GamepadStick:
      field("gamepad", std::to_string(e.pad));
      field(e.stickIndex == 0 ? "stick" : "rightStick", pair(e.stick));
      break;
    case InputEventKind::GamepadButton: {
      field("gamepad", std::to_string(e.pad));
      const size_t b = static_cast<size_t>(e.padButton);
      field("button", Quoted(b < std::size(kButtonNames) ? kButtonNames[b] : "A"));
      downOrTap();
      break;
    }
    case InputEventKind::ScreenSize:
      field("screen", "[" + std::to_string(e.width) + ", " + std::to_string(e.height) + "]");
      break;
    case InputEventKind::Focus:
      field("focus", Bool(e.focused));
      break;
    case InputEventKind::Pause:
      field("paused", Bool(e.paused));
      break;
    case InputEventKind::Quit:
      field("quit", "true");
      break;
    case InputEventKind::FrameTime:
      field("dt", FloatText(e.frameTime));
      break;
  }
  return line + "}";
}

// The list grows to the highest frame seen. Times for frames 1 and 3 alone give three entries,
// with -1 in the middle; that cannot be mistaken for a parsed time, which lies from 0 to 1. If a
// frame has two times, the later one in the list wins.
std::vector<float> InputScript::TakeFrameTimes(std::vector<InputEvent>& events) {
  std::vector<float> times;
  for (const InputEvent& e : events) {
    if (e.kind != InputEventKind::FrameTime || !e.frame) continue;
    // Frames count from 1, and ParseEvent refuses 0, so for parsed events this does not wrap below
    // zero.
    const size_t index = static_cast<size_t>(*e.frame - 1);
    if (index >= times.size()) times.resize(index + 1, -1.0f);
    times[index] = e.frameTime;
  }
  // This also drops frame times skipped above for having no frame. The other events keep their
  // order, which matters because events of the same frame apply in sequence.
  std::erase_if(events, [](const InputEvent& e) { return e.kind == InputEventKind::FrameTime; });
  return times;
}

bool InputScript::Load(const std::string& path, std::vector<InputEvent>& out, std::string& error) {
  std::string problem;
  auto text = Files::ReadAll(path, &problem);
  if (!text) {
    error = "the input script " + path + " " + problem;
    return false;
  }
  // The path serves as the label, so an error in a line names the file it is in.
  return Parse(*text, path, out, error);
}

}  // namespace engine
