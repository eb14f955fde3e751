// Input scripts: a bad script names its line; the events of a good one can all be applied, and
// each one, written as a recording writes it, reads back as itself.
#include "engine/input/input_module.hpp"
#include "engine/input/input_script.hpp"
#include "tests/fuzz/fuzz_environment.hpp"
#include "tests/fuzz/fuzz_targets.hpp"

namespace fuzzing {

void InputScript(const uint8_t* data, size_t size) {
  Environment& env = Env();
  std::vector<engine::InputEvent> events;
  std::string error;
  if (!engine::InputScript::Parse(Text(data, size), "script", events, error)) {
    Check(error.rfind("script, line ", 0) == 0, "the error does not name the line: " + error);
    return;
  }
  Check(error.empty(), "a good script reported: " + error);
  auto* input = env.engine->GetOrAddModule<engine::InputModule>();
  for (const engine::InputEvent& e : events) {
    Check(e.frame.has_value() != e.time.has_value(), "an event without exactly one of frame and time");
    const std::string line = engine::InputScript::Format(e, 1);
    std::vector<engine::InputEvent> again;
    Check(engine::InputScript::Parse(line, "line", again, error) && again.size() == 1,
          "a formatted event does not read back: " + line + " " + error);
    if (again.size() == 1)
      Check(engine::InputScript::Format(again[0], 1) == line, "a formatted event reads back as another: " + line);
    input->Apply(e);
  }
  env.engine->Step(1.0f / 60);
}

}  // namespace fuzzing
