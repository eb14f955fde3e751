#pragma once
// The real start-up and game scenes through the real loop, with a journal of the loader's
// notifications stamped with the frame they were raised in, and a way to act inside a frame
// hook (phase 4), where the game's own callers ask for levels.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/levels/level.hpp"
#include "framework/levels/prefab_level_loader_system.hpp"
#include "framework/ui/ui_system.hpp"
#include "tests/framework/levels/loader_notes.hpp"
#include "tests/support/engine_fixture.hpp"

namespace level_testing {

// The Level component of the test level templates (content/Resources/Levels/Test).
class ProbeLevel : public Tessel::Level {
 public:
  void End() override {}
  void OnLevelSucces() override {}
  void OnLevelFail() override {}
};

// Runs queued actions in its frame hook.
class FrameHookRunner : public engine::Component {
 public:
  std::vector<std::function<void()>> actions;
  void OnFrame() override {
    auto now = std::move(actions);
    actions.clear();
    for (auto& a : now) a();
  }
};

// Sets an authored field by name through the type registry, as content would.
void SetField(engine::Object& object, const std::string& field, const engine::Json& value);

class RealContentTest : public testing_support::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A template loader in the authored loader's place, pointed at the three test level templates.
  Tessel::PrefabLevelLoaderSystem& Loader() { return *loader; }
  void InFrameHook(std::function<void()> action) { runner->actions.push_back(std::move(action)); }
  int Frame() const { return static_cast<int>(engine::Time::FrameCount()); }
  // Journal lines "<frame> <text>".
  void Note(const std::string& text) { journal.push_back(std::to_string(Frame()) + " " + text); }

  Tessel::PrefabLevelLoaderSystem* loader = nullptr;
  Tessel::UISystem* ui = nullptr;
  FrameHookRunner* runner = nullptr;
  std::vector<std::string> journal;
  std::optional<LoaderNotes> notes;  // the loader's notifications into the journal
};

}  // namespace level_testing
