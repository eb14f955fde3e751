#include "engine/input/input_script.hpp"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/files.hpp"
#include "engine/reflect/json_text.hpp"

namespace engine {
namespace {
using json = Json;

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

int Index(const json& j, const char* name, int max) {
  if (!j.is_number_integer() || j.get<int64_t>() < 0 || j.get<int64_t>() > max)
    Fail(std::string("\"") + name + "\" must be a whole number from 0 to " + std::to_string(max));
  return j.get<int>();
}

std::optional<Vec2> Position(const json& o) {
  bool hasX = o.contains("x"), hasY = o.contains("y");
  if (hasX != hasY) Fail("a position needs both \"x\" and \"y\"");
  if (!hasX) return std::nullopt;
  return Vec2{Number(o["x"], "x"), Number(o["y"], "y")};
}

GamepadButton ButtonFromName(const std::string& s) {
  static const char* names[] = {"A",           "B",             "X",      "Y",        "Back",     "Start",
                                "LeftShoulder", "RightShoulder", "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};
  for (size_t i = 0; i < std::size(names); ++i)
    if (s == names[i]) return static_cast<GamepadButton>(i);
  Fail("unknown game pad button \"" + s + "\"");
}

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
    if (!e.position && (e.phase == TouchPhase::Began || e.phase == TouchPhase::Moved))
      Fail("a touch that begins or moves needs \"x\" and \"y\"");
  } else if (o.contains("gamepad")) {
    e.pad = Index(o["gamepad"], "gamepad", 3);
    if (o.contains("connected")) {
      e.kind = InputEventKind::GamepadConnect;
      e.connected = Flag(o["connected"], "connected");
    } else if (o.contains("stick") || o.contains("rightStick")) {
      e.kind = InputEventKind::GamepadStick;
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
  } else {
    Fail("unknown event: expected \"key\", \"mouse\", \"pointer\", \"touch\" or \"gamepad\"");
  }
  return e;
}
}  // namespace

bool InputScript::Parse(const std::string& text, const std::string& label, std::vector<InputEvent>& out,
                        std::string& error) {
  std::vector<InputEvent> events;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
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

bool InputScript::Load(const std::string& path, std::vector<InputEvent>& out, std::string& error) {
  std::string problem;
  auto text = Files::ReadAll(path, &problem);
  if (!text) {
    error = "the input script " + path + " " + problem;
    return false;
  }
  return Parse(*text, path, out, error);
}

}  // namespace engine
