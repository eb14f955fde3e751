// The yard screen, the escape notice and the toy lesson in the real game scene with its yard.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/platform/wall_clock.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/text.hpp"
#include "framework/core/messenger_system.hpp"
#include "framework/levels/prefab_level_loader_system.hpp"
#include "game/meta/meta_home.hpp"
#include "game/rules/game_data.hpp"
#include "game/rules/game_events.hpp"
#include "game/rules/game_settings.hpp"
#include "game/screens/ui_hud.hpp"
#include "game/screens/level_end.hpp"
#include "game/screens/ui_goal_popup.hpp"
#include "game/screens/ui_launch_toy_tutorial.hpp"
#include "game/screens/ui_meta.hpp"
#include "game/screens/ui_meta_dogs_escape.hpp"
#include "tests/game/game_scene_test.hpp"

namespace {

// Opens the yard screen at chosen level indexes and checks which panels, cameras and scene objects
// are on after a few frames. SetUp takes the yard and the player data once the base fixture has
// its scene; tests then write the level index, saved dogs, cookies and timestamp before the step
// that uses them. Where time away counts, the wall clock is fixed; it is separate from frameTime,
// which sets how far animations run. TearDown releases the clock so that later tests do not
// inherit it.
class YardScreensTest : public testing_support::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    yard = engine::SceneObject::Find("Yard")->GetComponent<MetaHome>();
    ASSERT_NE(yard, nullptr);
    data = GameData::PlayerData();
  }
  void TearDown() override {
    engine::WallClock::ClearOverride();
    GameSceneTest::TearDown();
  }
  // Gives an empty name when the loader is of another type or has no current level, so a
  // comparison fails plainly instead of dereferencing null.
  std::string LoadedLevel() {
    auto* prefab = dynamic_cast<Tessel::PrefabLevelLoaderSystem*>(loader);
    return prefab && prefab->CurrentLevel() ? prefab->CurrentLevel()->Name() : "";
  }
  std::string TextOf(const char* name) {
    engine::SceneObject* o = engine::SceneObject::Find(name);
    engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->GetText() : "<none>";
  }
  MetaHome* yard = nullptr;
  Tessel::PlayerDataBase* data = nullptr;
};

TEST_F(YardScreensTest, TheYardIsSceneContentWithItsTagsAndStartsHidden) {
  ASSERT_NE(yard->DogsContainer(), nullptr);
  EXPECT_EQ(yard->DogsContainer()->Name(), "DogsContainer");
  EXPECT_EQ(yard->DogsContainer()->Parent(), &yard->sceneObject());
  EXPECT_FALSE(yard->DogsContainer()->ActiveSelf());
  EXPECT_FALSE(yard->IsShown());
  EXPECT_EQ(engine::SceneObject::FindWithTag("MetaCamera"), nullptr) << "the yard camera is off";
  EXPECT_NE(engine::SceneObject::FindWithTag("DogsArea"), nullptr);
  EXPECT_NE(engine::SceneObject::FindWithTag("MainCamera"), nullptr);
}

TEST_F(YardScreensTest, AtLevelIndexZeroTheYardIsNeverShownAndTheLevelStarts) {
  progression->SetCurrentLevel(0);
  ui->Open<UI_Meta>();
  StepFrames(2);
  EXPECT_FALSE(yard->IsShown());
  EXPECT_FALSE(ui->IsPanelOpened<UI_Meta>());
  EXPECT_TRUE(engine::SceneObject::Find("Hud")->ActiveInHierarchy());
  StepFrames(60);
  EXPECT_EQ(LoadedLevel(), "Level1(Clone)");
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

TEST_F(YardScreensTest, TheYardScreenShowsTheYardAndItsNumbersAndHidesTheHud) {
  for (int i = 0; i < 9; ++i) data->savedDogs.emplace_back(0, i % 4);
  data->cookies = 45;
  // Half an hour before the fixed clock, so there is time to settle; the cookies still stay at 45
  // because the yard has no dogs to eat them.
  data->metaUpdateTimestamp = 1'700'000'000 - 30 * 60;
  engine::WallClock::SetNow(1'700'000'000);
  // The yard made no dogs at creation for these records; a saved dog each brings them in.
  progression->SetCurrentLevel(2);
  // Taken before opening, since the glide moves the camera and this is where it has to end.
  const engine::Vec3 cameraHome = yard->_metaCamera->transform().Position();
  ui->Open<UI_Meta>();
  StepFrames(2);
  EXPECT_TRUE(yard->IsShown());
  EXPECT_GT(yard->_metaCamera->transform().Position().z, cameraHome.z + 15) << "the camera glides in from ahead";
  EXPECT_TRUE(game->IsPaused());
  EXPECT_FALSE(engine::SceneObject::Find("Hud"));
  ASSERT_NE(engine::SceneObject::FindWithTag("MetaCamera"), nullptr);
  EXPECT_EQ(engine::Camera::Main(), nullptr) << "the course camera is off";
  EXPECT_EQ(TextOf("DogsValue"), "9");
  EXPECT_TRUE(engine::SceneObject::Find("PlayButton")) << "not the lesson's level";
  // From here a frame is 0.1 s: 6 frames pass the settlement at 0.5 s, and the 40 after them add
  // the 4 s of the glide.
  frameTime = 0.1f;
  StepFrames(6);  // the settlement, 0.5 s after opening
  EXPECT_EQ(yard->ConsumedCookies(), 0) << "no yard dogs were made for records added after creation";
  EXPECT_EQ(TextOf("CookiesValue"), "45");
  StepFrames(40);
  EXPECT_NEAR(engine::Distance(yard->_metaCamera->transform().Position(), cameraHome), 0, 1e-3)
      << "and stands at its place after 4 s";
}

TEST_F(YardScreensTest, TwoEscapedDogsShowInTheNoticeAndKeyRReopensIt) {
  // Four dogs stand in the yard and four saved records go with them; with no cookies and 25
  // minutes gone, two are expected to leave.
  for (int i = 0; i < 4; ++i) yard->CreateDog(DogBreed::Corgi, i);
  for (int i = 0; i < 4; ++i) data->savedDogs.emplace_back(0, i);
  data->cookies = 0;
  data->metaUpdateTimestamp = 1'700'000'000;
  engine::WallClock::SetNow(1'700'000'000 + 25 * 60);
  yard->UpdateTimePassed();
  StepFrames(2);
  ASSERT_TRUE(ui->IsPanelOpened<UI_MetaDogsEscape>());
  EXPECT_EQ(TextOf("Body"), "2 dogs ran away.");
  FindButton(*ui->Get<UI_MetaDogsEscape>(), "OkButton")->Click();
  StepFrames(2);
  EXPECT_FALSE(ui->IsPanelOpened<UI_MetaDogsEscape>());

  // Index 3 keeps clear of index 0, where the yard is not shown, and index 1, where the toy lesson
  // opens.
  progression->SetCurrentLevel(3);
  ui->Open<UI_Meta>();
  StepFrames(2);
  TapKey(engine::Key::R);
  StepFrames(3);
  EXPECT_TRUE(ui->IsPanelOpened<UI_MetaDogsEscape>());
}

TEST_F(YardScreensTest, TheToyLessonAtLevelIndexOneClosesOnTheFourthThrow) {
  progression->SetCurrentLevel(1);
  ui->Open<UI_Meta>();
  StepFrames(2);
  auto* lesson = ui->Get<UI_LaunchToyTutorial>();
  ASSERT_NE(lesson, nullptr);
  StepFrames(1);
  EXPECT_TRUE(lesson->IsOpen());
  EXPECT_FALSE(engine::SceneObject::Find("PlayButton")) << "hidden while the lesson is open";
  auto* messenger = Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>();
  // Sends the throw events straight to the messenger, so no toy has to fly. Three leave the lesson
  // open; the fourth closes it and brings the play button back.
  for (int i = 0; i < 3; ++i) messenger->Send(ThrowToyEvent{});
  StepFrames(2);
  EXPECT_TRUE(ui->IsPanelOpened<UI_LaunchToyTutorial>());
  messenger->Send(ThrowToyEvent{});
  StepFrames(2);
  EXPECT_FALSE(ui->IsPanelOpened<UI_LaunchToyTutorial>());
  EXPECT_TRUE(engine::SceneObject::Find("PlayButton"));
  EXPECT_TRUE(ui->IsPanelOpened<UI_Meta>());
}

}  // namespace

namespace {

TEST_F(YardScreensTest, TheYardOpenedOverALevelsOpeningScrollKeepsTheGoalPopupAway) {
  frameTime = 0.1f;
  progression->SetCurrentLevel(3);
  level_end::LoadCurrentLevel();
  StepFrames(8);  // the level is in, its camera scroll under way
  ASSERT_NE(engine::SceneObject::FindWithTag("Level"), nullptr);
  // The popup must not be up yet, or the last check would not show that the yard held it back.
  ASSERT_FALSE(ui->IsPanelOpened<UI_GoalPopup>());
  ui->Open<UI_Meta>();
  StepFrames(60);
  EXPECT_TRUE(ui->IsPanelOpened<UI_Meta>());
  EXPECT_FALSE(ui->IsPanelOpened<UI_GoalPopup>()) << "no \"Save {0} dogs!\" over the yard";
}

}  // namespace
