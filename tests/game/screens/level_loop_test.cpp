// The way from level to level through the real screens and the real yard: start menu, a won
// level (its dogs saved and cookies banked as the level does on a win), the win popup, the yard
// with its lesson, the next level; then a fresh start on the same data folder keeps it all.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/platform/wall_clock.hpp"
#include "framework/core/messenger_system.hpp"
#include "framework/levels/prefab_level_loader_system.hpp"
#include "game/dogs/dog.hpp"
#include "game/meta/meta_home.hpp"
#include "game/rules/game_data.hpp"
#include "game/rules/game_events.hpp"
#include "game/screens/ui_launch_toy_tutorial.hpp"
#include "game/screens/ui_main_menu.hpp"
#include "game/screens/ui_meta.hpp"
#include "game/screens/ui_win_popup.hpp"
#include "tests/game/game_scene_test.hpp"

namespace {

class LevelLoopTest : public testing_support::GameSceneTest {
 protected:
  std::string LoadedLevel() {
    auto* prefab = dynamic_cast<Tessel::PrefabLevelLoaderSystem*>(loader);
    return prefab && prefab->CurrentLevel() ? prefab->CurrentLevel()->Name() : "";
  }
  void Click(const Tessel::UIPanel* panel, const char* button) {
    ASSERT_NE(panel, nullptr);
    engine::Button* b = FindButton(*panel, button);
    ASSERT_NE(b, nullptr) << button;
    b->Click();
  }
};

TEST_F(LevelLoopTest, AWonLevelGoesThroughTheYardToTheNextAndARestartKeepsEverything) {
  engine::WallClock::SetNow(1'700'000'000);
  ASSERT_EQ(progression->GetCurrentLevel(), 0);
  Click(ui->Open<UI_MainMenu>(), "StartButton");
  StepFrames(60);
  ASSERT_EQ(LoadedLevel(), "Level1(Clone)");
  EXPECT_EQ(ui->OpenPanelCount(), 0) << "the start menu closed";

  // What a win does: three chained dogs are saved at home, five cookies were picked on the way.
  auto* messenger = Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>();
  std::vector<engine::SceneObject*> dogs = engine::SceneObject::FindAllWithTag("Dog");
  ASSERT_GE(dogs.size(), 3u);
  for (int i = 0; i < 5; ++i) messenger->Send(CookiePickEvent{});
  for (int i = 0; i < 3; ++i) messenger->Send(DogSavedEvent(dogs[i]->GetComponent<Dog>()));
  progression->WinCurrentLevel();
  messenger->Send(LevelSuccessEvent{});
  EXPECT_EQ(GameData::PlayerData()->cookies, 5);
  EXPECT_EQ(GameData::PlayerData()->savedDogs.size(), 3u);

  Click(ui->Open<UI_WinPopup>(), "NextButton");
  StepFrames(2);
  ASSERT_TRUE(ui->IsPanelOpened<UI_Meta>());
  MetaHome* yard = engine::SceneObject::Find("Yard")->GetComponent<MetaHome>();
  EXPECT_TRUE(yard->IsShown());
  EXPECT_EQ(engine::SceneObject::FindWithTag("Level"), nullptr) << "the course is put away";
  StepFrames(90);  // the three walk in, one every 0.5 s; the first settlement sets the clock
  EXPECT_EQ(yard->Dogs().size(), 3u);
  EXPECT_NE(GameData::PlayerData()->metaUpdateTimestamp, -1);
  Click(ui->Get<UI_LaunchToyTutorial>(), "GotItButton");
  StepFrames(2);
  Click(ui->Get<UI_Meta>(), "PlayButton");
  StepFrames(60);
  EXPECT_EQ(LoadedLevel(), "Level2(Clone)");
  EXPECT_FALSE(yard->IsShown());
  EXPECT_FALSE(ui->IsPanelOpened<UI_Meta>());
  EXPECT_TRUE(engine::SceneObject::Find("Hud"));
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);

  // Quit and start again on the same data folder.
  engine.reset();
  engine::Preferences::Reload();
  engine = std::make_unique<engine::Engine>(Options());
  renderer = engine->AddModule<engine::Renderer>();
  ASSERT_NE(engine->LoadSceneNow("Startup"), nullptr);
  StepFrames(2);
  auto* progressionAgain = Tessel::ServiceLocator::GetSystem<Tessel::LinearProgressionSystem>();
  EXPECT_EQ(progressionAgain->GetCurrentLevel(), 1);
  const Tessel::PlayerDataBase* data = GameData::PlayerData();
  EXPECT_EQ(data->cookies, 5);
  EXPECT_EQ(data->savedDogs.size(), 3u);
  EXPECT_NE(data->metaUpdateTimestamp, -1);
  MetaHome* yardAgain = engine::SceneObject::Find("Yard")->GetComponent<MetaHome>();
  EXPECT_EQ(yardAgain->Dogs().size(), 3u) << "the saved dogs live in the yard again";
}

}  // namespace
