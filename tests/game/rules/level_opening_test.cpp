// One level's opening replayed frame by frame through the real start-up and game scenes and the
// real level templates: load, instantiation (pause, camera at the home zone), the scroll back,
// ScrollFinishEvent, the goal popup with its countdown, the follow camera, the end of the pause.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/tween/ease.hpp"
#include "engine/ui/text.hpp"
#include "framework/core/event_callback.hpp"
#include "framework/core/messenger_system.hpp"
#include "game/player/follow_camera.hpp"
#include "game/rules/game_data.hpp"
#include "game/rules/game_events.hpp"
#include "game/rules/game_level.hpp"
#include "game/rules/goal_zone.hpp"
#include "game/screens/ui_goal_popup.hpp"
#include "tests/game/game_scene_test.hpp"

namespace {

using V = std::vector<std::string>;

class LevelOpening : public testing_support::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    frameTime = 0.0625f;  // exact sums: a 0.25 s fade is 4 frames, 3 s are 48
    messenger = Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>();
    messenger->AddListener(Tessel::BindCallback<&LevelOpening::OnScrollFinish>(this));
    subscriptions[0] = loader->OnLevelLoading.Add([this] { Note("OnLevelLoading"); });
    subscriptions[1] = loader->OnLevelInstantiated.Add([this] {
      Note("OnLevelInstantiated" + std::string(game->IsPaused() ? " paused" : ""));
      instantiatedCamera = MainCamera().transform().Position();
    });
    subscriptions[2] = loader->OnLevelLoaded.Add([this] { Note("OnLevelLoaded"); });
    subscriptions[3] = ui->OnOpen.Add([this](Tessel::UIPanel* panel) {
      if (auto* popup = dynamic_cast<UI_GoalPopup*>(panel))
        Note("goal popup open: " + popup->sceneObject().GetComponentsInChildren<engine::Text>(true).front()->GetText());
    });
    subscriptions[4] = ui->OnClose.Add([this](Tessel::UIPanel*) { Note("popup closed"); });
  }
  void TearDown() override {
    messenger->RemoveListeners(this);
    loader->OnLevelLoading.Remove(subscriptions[0]);
    loader->OnLevelInstantiated.Remove(subscriptions[1]);
    loader->OnLevelLoaded.Remove(subscriptions[2]);
    ui->OnOpen.Remove(subscriptions[3]);
    ui->OnClose.Remove(subscriptions[4]);
    GameSceneTest::TearDown();
  }
  void OnScrollFinish(const ScrollFinishEvent&) {
    Note("ScrollFinishEvent");
    scrollEndCamera = MainCamera().transform().Position();
  }
  int Frame() const { return static_cast<int>(engine::Time::FrameCount()) - first; }
  void Note(const std::string& text) { journal.push_back("F+" + std::to_string(Frame()) + " " + text); }
  FollowCamera& Follow() const { return *MainCamera().GetComponent<FollowCamera>(); }

  Tessel::MessengerSystem* messenger = nullptr;
  Tessel::MulticastCallback<>::Subscription subscriptions[5] = {};
  int first = 0;
  V journal;
  engine::Vec3 instantiatedCamera, scrollEndCamera;
};

// F+0 is the first frame after Load; the loader's fade takes 4 frames each way.
const V kOpening{
    "F+4 OnLevelLoading",
    "F+5 OnLevelInstantiated paused",  // GameLevel.Init: paused, camera at the home zone
    "F+5 paused",
    "F+10 OnLevelLoaded",              // the scroll starts and runs 48 frames, this one included
    "F+57 ScrollFinishEvent",
    "F+57 following",
    "F+58 goal popup open: Save {0} dogs!",
    "F+107 unpaused",                   // the first frame with more than 3 s counted
    "F+108 popup closed",
};

TEST_F(LevelOpening, LoadScrollPopupAndPlayInTheirOrder) {
  const engine::Vec3 start = MainCamera().transform().Position();
  ASSERT_TRUE(engine::ApproxEqual(start, Follow().InitPosition()));
  first = static_cast<int>(engine::Time::FrameCount()) + 1;
  loader->Load(progression->GetCurrentLevel());
  std::vector<engine::Vec3> camera;  // camera[k]: after frame F+k
  bool wasPaused = game->IsPaused(), wasFollowing = Follow().Enabled();
  for (int f = 0; f < 120; ++f) {
    StepFrames(1);
    camera.push_back(MainCamera().transform().Position());
    if (game->IsPaused() != wasPaused) Note(game->IsPaused() ? "paused" : "unpaused");
    if (Follow().Enabled() != wasFollowing) Note(Follow().Enabled() ? "following" : "not following");
    wasPaused = game->IsPaused();
    wasFollowing = Follow().Enabled();
  }
  engine::SceneObject* zone = engine->FindWithTag("GoalZone");
  ASSERT_NE(zone, nullptr);
  const int asked = zone->GetComponent<GoalZone>()->MinimumDogsToWin();
  EXPECT_GE(asked, 1);
  V expected = kOpening;
  for (auto& line : expected) line = engine::Format(line, {std::to_string(asked)});
  EXPECT_EQ(journal, expected);

  const engine::Vec3 home = zone->transform().Position();
  EXPECT_GT(home.z, 60) << "the home zone lies at the far end of the course";
  auto* level = engine->FindWithTag("Level")->GetComponent<GameLevel>();
  const engine::Vec3 opening{home.x, start.y, home.z - level->openingDistance};
  EXPECT_TRUE(engine::ApproxEqual(instantiatedCamera, opening));
  // The level opens looking at the home zone: the zone's middle is on the screen.
  const engine::Vec3 onScreen = [&] {
    engine::Vec3 now = MainCamera().transform().Position();
    MainCamera().transform().SetPosition(opening);
    const engine::Vec3 p = MainCamera().WorldToScreenPoint(home);
    MainCamera().transform().SetPosition(now);
    return p;
  }();
  EXPECT_GT(onScreen.y, 0.2f * static_cast<float>(screenHeight));
  EXPECT_LT(onScreen.y, 0.8f * static_cast<float>(screenHeight));
  EXPECT_TRUE(engine::ApproxEqual(level->playerCameraPosition, start));
  // The scroll: from the opening place back to the follow camera's start place, eased in and out.
  for (int k = 10; k <= 57; ++k) {
    const float eased = engine::Evaluate(engine::Ease::InOutCubic, static_cast<float>(k - 9) / 48.0f);
    const engine::Vec3 expected = engine::Lerp(opening, Follow().InitPosition(), eased);
    EXPECT_TRUE(engine::ApproxEqual(camera[static_cast<size_t>(k)], expected, 1e-3f)) << "F+" << k;
  }
  EXPECT_TRUE(engine::ApproxEqual(scrollEndCamera, Follow().InitPosition()));
  ASSERT_TRUE(Follow().target);
  EXPECT_TRUE(Follow().target->CompareTag("Player")) << "following the new walker";
  EXPECT_EQ(log->Count(engine::LogLevel::Error) + log->Count(engine::LogLevel::Warning), 0);
}

}  // namespace
