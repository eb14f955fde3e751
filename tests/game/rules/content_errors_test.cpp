// Content errors around a level's opening: a level without a home zone and a game scene whose
// camera lacks its follow camera. Each is one error line naming the file, shown on the message
// display; the level still opens, its goal popup closes and play (and the reload key) go on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/content.hpp"
#include "engine/core/engine.hpp"
#include "framework/levels/prefab_level_loader_system.hpp"
#include "game/player/follow_camera.hpp"
#include "game/rules/game_goal.hpp"
#include "game/screens/ui_goal_popup.hpp"
#include "game/screens/ui_message.hpp"
#include "tests/game/game_scene_test.hpp"

namespace {

class ContentErrors : public testing_support::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    frameTime = 0.0625f;
  }
  void UseLevelTemplate(const std::string& path) {
    const engine::TypeInfo* info = engine::TypeRegistry::Find(typeid(*loader));
    engine::JsonReadContext ctx;
    ctx.resolveRef = [this](const engine::Json& v, const engine::TypeInfo*, const std::string&) -> engine::Object* {
      return engine->Content().LoadTemplate(v.at("template").get<std::string>());
    };
    info->FindField("_predefinedLevelPrefabs")->read(info->FromObject(loader), engine::Json::array({{{"template", path}}}), ctx);
    ctx.RunDeferred();
  }
  // Loads level 0 and plays on for `frames`; true once the goal popup has opened and closed.
  bool OpensAndPlays(int frames = 200) {
    loader->Load(0);
    bool opened = false, closed = false;
    for (int f = 0; f < frames; ++f) {
      StepFrames(1);
      if (ui->IsPanelOpened<UI_GoalPopup>()) opened = true;
      if (opened && !ui->IsPanelOpened<UI_GoalPopup>()) closed = true;
    }
    return opened && closed && !game->IsPaused();
  }
  std::string Shown() const { return engine->FindWithTag("UIMessage")->GetComponent<UI_Message>()->_text; }
};

TEST_F(ContentErrors, ALevelWithoutAHomeZoneIsOneLineNamingItsFile) {
  UseLevelTemplate("Levels/Test/NoGoalZone");
  EXPECT_TRUE(OpensAndPlays());
  const std::string line = std::string("Resources/Levels/Test/NoGoalZone.json: ") + GameGoal::kNoGoalZone;
  EXPECT_EQ(log->Messages(engine::LogLevel::Error), std::vector<std::string>{line});
  EXPECT_EQ(Shown(), line);
  // Still responsive: the reload key loads the level again.
  int loads = 0;
  const auto counter = loader->OnLevelLoading.Add([&] { ++loads; });
  TapKey(engine::Key::R);
  StepFrames(20);
  EXPECT_EQ(loads, 1);
  loader->OnLevelLoading.Remove(counter);
}

TEST_F(ContentErrors, ACameraWithoutItsFollowCameraIsOneLineNamingTheGameScene) {
  engine->DestroyImmediate(MainCamera().GetComponent<FollowCamera>());
  EXPECT_TRUE(OpensAndPlays());
  const std::string line =
      "scenes/Game.json: the main camera has no FollowCamera, so the level opens without its camera scroll";
  EXPECT_EQ(log->Messages(engine::LogLevel::Error), std::vector<std::string>{line});
  EXPECT_EQ(Shown(), line);
}

}  // namespace
