/*
 * Keeps the one journal that recorders append to, picks a single label's entries out of it, and
 * registers the recorder's fields and method for reflection.
 */
#include "tests/engine/core/hook_recorder.hpp"

#include "engine/reflect/type_builder.hpp"

namespace testing_support {

std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

// The colon belongs to the match: "a" takes "a:Frame", returned as "Frame", but not "ab:Frame".
std::vector<std::string> HooksOf(const std::string& label) {
  std::vector<std::string> out;
  for (auto& e : Journal())
    if (e.rfind(label + ":", 0) == 0) out.push_back(e.substr(label.size() + 1));
  return out;
}

}  // namespace testing_support

PAWTRAIL_REFLECT(testing_support::HookRecorder, "Tests.HookRecorder") {
  t.Base<engine::Component>();
  t.Field("label", &testing_support::HookRecorder::label);
  t.Field("target", &testing_support::HookRecorder::target);
  t.Field("peer", &testing_support::HookRecorder::peer);
  t.Field("counter", &testing_support::HookRecorder::counter);
  t.Method("Bump", &testing_support::HookRecorder::Bump);
}
