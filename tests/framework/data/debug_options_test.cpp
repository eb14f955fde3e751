// The debug options and their panel in the real start-up scene: the options change the real
// systems' data, the panel opens by key and by gesture through scripted input, and its buttons
// work through the canvas' pointer entry points.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/input/input_module.hpp"
#include "engine/input/input_script.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_module.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/data/debug_options.hpp"
#include "framework/data/debug_options_panel.hpp"
#include "framework/data/game_settings_system.hpp"
#include "framework/data/player_data_system.hpp"
#include "tests/framework/data/data_fixture.hpp"
#include "tests/support/engine_fixture.hpp"

using Tessel::DebugOptions;
using Tessel::DebugOptionsPanel;
using Tessel::PlayerDataBase;
using Tessel::ServiceLocator;

namespace {

// Runs each test against the loaded Startup scene, holding pointers to the settings, the player
// record and the panel that live in it. Tests drive the panel in two ways: Script feeds key and
// touch events that take effect as frames are stepped, while Press calls the canvas directly and
// needs no frame. TearDown adds a condition to every test: nothing may have logged a warning or an
// error.
class DebugOptionsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    input = engine->AddModule<engine::InputModule>();
    ASSERT_NE(engine->LoadSceneNow("Startup"), nullptr);
    StepFrames(2);
    settings = ServiceLocator::GetSystem<Tessel::GameSettingsSystem>()->SettingsBase();
    record = ServiceLocator::GetSystem<Tessel::PlayerDataSystem>()->PlayerDataBase();
    panel = engine->FindObjectOfType<DebugOptionsPanel>();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use these three
    // pointers without checking them.
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(panel, nullptr);
  }
  void TearDown() override {
    // Counted before the base class tears the engine down, so messages logged during shutdown do
    // not matter. A test that expects errors cannot use this fixture.
    EXPECT_EQ(log->Count(engine::LogLevel::Error) + log->Count(engine::LogLevel::Warning), 0);
    EngineTest::TearDown();
  }

  // Script lines whose "frame" counts from the next frame (1 = the next one).
  void Script(const std::string& lines) {
    std::vector<engine::InputEvent> events;
    std::string error;
    ASSERT_TRUE(engine::InputScript::Parse(lines, "test", events, error)) << error;
    // Turns relative frames into the engine's absolute count: at frameCount 2, "frame": 3 becomes
    // 5. The frame is dereferenced without a check, so each script line has to give one.
    for (auto& e : events) *e.frame += engine->Timing().frameCount;
    input->AddScript(std::move(events));
  }

  // ASSERT macros need a function returning void, so a missing part is recorded with EXPECT and a
  // placeholder object is returned to satisfy the reference.
  engine::SceneObject& Part(const std::string& name) {
    engine::SceneObject* o = testing_support::FindBelow(panel->sceneObject(), name);
    EXPECT_NE(o, nullptr) << name;
    return o ? *o : *engine->CreateObject("missing");
  }
  std::string TextOf(const std::string& name) { return Part(name).GetComponent<engine::Text>()->GetText(); }
  // A click is a press and a release at the same point, here the centre of the part's screen
  // rectangle. PointerDown returning true shows that the canvas took the press. No frame is
  // stepped, so the effect has to be there when this returns.
  void Press(const std::string& name) {
    engine::Vec2 at = Part(name).GetComponent<engine::RectTransform>()->ScreenRect().Center();
    auto& ui = engine::UiModule::Get();
    EXPECT_TRUE(ui.PointerDown(at)) << name;
    ui.PointerUp(at);
  }

  engine::InputModule* input = nullptr;
  Tessel::GameSettingsBase* settings = nullptr;
  PlayerDataBase* record = nullptr;
  DebugOptionsPanel* panel = nullptr;
};

}  // namespace

TEST_F(DebugOptionsTest, OptionsReadAndWriteTheSystemsDataAndResetLeavesTheFileAlone) {
  DebugOptions& options = DebugOptions::Current();
  EXPECT_TRUE(options.Force60Fps()) << "as authored";
  options.SetForce60Fps(false);
  EXPECT_FALSE(settings->force60Fps);
  // Only the stored setting changes; the frame rate already applied is not touched by the setter.
  EXPECT_EQ(engine::Time::TargetFrameRate(), 60) << "the cap of the running game stays";

  options.SetLevels(7);
  EXPECT_EQ(record->level, 7);
  EXPECT_EQ(options.Levels(), 7);

  // Values unlike the reset ones are saved first. If Reset wrote the file, its text would then
  // differ from this copy.
  record->cookies = 30;
  record->savedDogs = {{1, 2}};
  record->metaUpdateTimestamp = 1700000000;
  ServiceLocator::GetSystem<Tessel::PlayerDataSystem>()->Save();
  const auto saved = data_testing::ReadFile(Tessel::PlayerDataSystem::FilePath());

  std::vector<std::pair<DebugOptions*, std::string>> raised;
  const auto subscription = options.PropertyChanged.Add(
      [&](DebugOptions* sender, const std::string& name) { raised.emplace_back(sender, name); });
  options.Reset();
  // The handler holds a reference to the local list, so it is removed before that list goes out of
  // scope.
  options.PropertyChanged.Remove(subscription);
  // Reset raises one notification with an empty name rather than one for each property it changed.
  EXPECT_EQ(raised, (std::vector<std::pair<DebugOptions*, std::string>>{{&options, ""}}));
  EXPECT_EQ(record->level, 0);
  EXPECT_TRUE(record->savedDogs.empty());
  EXPECT_EQ(record->cookies, 0);
  EXPECT_EQ(record->metaUpdateTimestamp, -1);
  // The extra frames give a delayed save the chance to show up before the file is compared.
  StepFrames(3);
  EXPECT_EQ(data_testing::ReadFile(Tessel::PlayerDataSystem::FilePath()), saved) << "a reset is not saved";
}

TEST_F(DebugOptionsTest, TheKeyAndTheThreeFingerGestureOpenAndCloseThePanel) {
  EXPECT_FALSE(panel->IsOpen());
  // Measured while the panel is closed and used again once it is open, so both IsOverUi checks ask
  // about the same point and only the panel's state differs.
  engine::Vec2 middle = Part("Window").GetComponent<engine::RectTransform>()->ScreenRect().Center();
  EXPECT_FALSE(engine::UiModule::Get().IsOverUi(middle)) << "a closed panel leaves the pointer to the game";

  Script(R"({"frame": 1, "key": "F1"}
            {"frame": 3, "key": "F1"})");
  StepFrames(1);
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_TRUE(engine::UiModule::Get().IsOverUi(middle));
  StepFrames(1);
  EXPECT_TRUE(panel->IsOpen()) << "a held key toggles once";
  StepFrames(1);
  EXPECT_FALSE(panel->IsOpen());

  // Two fingers are play; the third landing opens, holding on does nothing more, and the next
  // three-finger touch after lifting closes.
  Script(R"({"frame": 1, "touch": 0, "phase": "began", "x": 100, "y": 100}
            {"frame": 1, "touch": 1, "phase": "began", "x": 300, "y": 100}
            {"frame": 3, "touch": 2, "phase": "began", "x": 500, "y": 100}
            {"frame": 5, "touch": 0, "phase": "ended"}
            {"frame": 5, "touch": 1, "phase": "ended"}
            {"frame": 5, "touch": 2, "phase": "ended"}
            {"frame": 7, "touch": 0, "phase": "began", "x": 100, "y": 100}
            {"frame": 7, "touch": 1, "phase": "began", "x": 300, "y": 100}
            {"frame": 7, "touch": 2, "phase": "began", "x": 500, "y": 100})");
  std::vector<bool> open;
  for (int i = 0; i < 7; ++i) {
    StepFrames(1);
    open.push_back(panel->IsOpen());
  }
  // Entry i is the state after frame i + 1. Two fingers leave it closed in frames 1 and 2, the
  // third opens it in frame 3, and holding and lifting keep it open through frame 6. In frame 7
  // three fingers land together and close it.
  EXPECT_EQ(open, (std::vector<bool>{false, false, true, true, true, true, false}));
}

TEST_F(DebugOptionsTest, ThePanelsControlsChangeTheOptionsAndShowThemAgainOnPropertyChanged) {
  // Written straight to the record before opening, so the "1" below shows that the panel reads
  // current values when it opens.
  record->level = 1;
  panel->Open();
  EXPECT_EQ(TextOf("BaseSettingsCategory"), DebugOptions::BASE_SETTINGS_CATEGORY);
  EXPECT_EQ(TextOf("PlayerDataCategory"), DebugOptions::PLAYER_DATA_CATEGORY);
  EXPECT_TRUE(Part("Force60FpsCheckMark").ActiveSelf());
  EXPECT_EQ(TextOf("LevelsValue"), "1");

  Press("Force60FpsCheckBox");
  EXPECT_FALSE(settings->force60Fps);
  EXPECT_FALSE(Part("Force60FpsCheckMark").ActiveSelf());
  Press("Force60FpsCheckBox");
  EXPECT_TRUE(settings->force60Fps);

  Press("LevelsPlus");
  Press("LevelsPlus");
  EXPECT_EQ(record->level, 3);
  EXPECT_EQ(TextOf("LevelsValue"), "3");
  // From 3, three presses reach 0 and the fourth has to leave it there.
  for (int i = 0; i < 4; ++i) Press("LevelsMinus");
  EXPECT_EQ(record->level, 0) << "the counter stops at 0";
  EXPECT_EQ(TextOf("LevelsValue"), "0");

  // A change made elsewhere shows once PropertyChanged is raised.
  record->level = 5;
  settings->force60Fps = false;
  EXPECT_EQ(TextOf("LevelsValue"), "0");
  // Only "Levels" is named, yet the check mark follows the changed frame rate setting as well: the
  // panel re-reads its other values too, whatever name it is given.
  DebugOptions::Current().OnPropertyChanged("Levels");
  EXPECT_EQ(TextOf("LevelsValue"), "5");
  EXPECT_FALSE(Part("Force60FpsCheckMark").ActiveSelf());

  record->cookies = 9;
  // The button raises the notification through Reset, so the label is refreshed without a further
  // call from the test.
  Press("ResetButton");
  EXPECT_EQ(record->cookies, 0);
  EXPECT_EQ(TextOf("LevelsValue"), "0") << "Reset's PropertyChanged re-reads the values";

  Press("CloseButton");
  EXPECT_FALSE(panel->IsOpen());
}

// Loads no scene, so no systems are registered. It derives from EngineTest directly because the
// errors expected here would fail DebugOptionsTest's TearDown.
class DebugOptionsWithoutSystems : public testing_support::EngineTest {};

// The getters fall back to false and 0 without logging. Both setters and Reset log one error each,
// which makes exactly 3, and none of them raises PropertyChanged, since nothing changed.
TEST_F(DebugOptionsWithoutSystems, ReadingGivesDefaultsAndWritingReportsAndChangesNothing) {
  DebugOptions& options = DebugOptions::Current();
  int raised = 0;
  const auto subscription = options.PropertyChanged.Add([&](DebugOptions*, const std::string&) { ++raised; });
  EXPECT_FALSE(options.Force60Fps());
  EXPECT_EQ(options.Levels(), 0);
  options.SetForce60Fps(true);
  options.SetLevels(3);
  options.Reset();
  options.PropertyChanged.Remove(subscription);
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 3);
  EXPECT_TRUE(log->Contains("DebugOptions: Levels needs a PlayerDataSystem with its record"));
}
