// The goal, win and lose popups in the real game scene: their texts, the goal popup's countdown,
// the pause, the camera follow, and what their buttons load.
#include <gtest/gtest.h>


#include "engine/core/engine.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "framework/levels/prefab_level_loader_system.hpp"
#include "game/dogs/dog.hpp"
#include "game/player/follow_camera.hpp"
#include "game/rules/game_data.hpp"
#include "game/rules/goal_zone.hpp"
#include "game/screens/ui_goal_popup.hpp"
#include "game/screens/ui_loose_popup.hpp"
#include "game/screens/ui_launch_toy_tutorial.hpp"
#include "game/screens/ui_meta.hpp"
#include "game/screens/ui_win_popup.hpp"
#include "tests/game/game_scene_test.hpp"

namespace {

// Opens the goal, win and lose popups through the panel system and checks what they do to the rest
// of the game: the pause, the blur, the sorting order and the camera follow. The goal tests first
// build a zone, because the popup's title takes its number from the zone's minimum. A derived
// fixture adds a look at the loaded level and follows the end popups' buttons through the yard
// into a level. Opening a panel and having it reported open are separate moments, so many checks
// step a frame in between.
class PopupsTest : public testing_support::GameSceneTest {
 protected:
  // A home zone that asks for `needed` of 10 dogs.
  GoalZone* MakeGoalZone(int percent) {
    // The parameter is a percentage and not a number of dogs: 50 of these 10 dogs leads to 5 in
    // the title, and 35, which would be 3.5 dogs, leads to 4. The dogs and the range must be set
    // before the zone's OnLevelLoaded.
    for (int i = 0; i < 10; ++i) MakeObject("Dog")->AddComponent<Dog>();
    engine::SceneObject* zone = MakeObject("GoalZone");
    zone->SetTag("GoalZone");
    auto* goalZone = zone->AddComponent<GoalZone>();
    GameData::Settings()->goalSaveDogsRange = {percent, percent + 1};
    goalZone->OnLevelLoaded();
    return goalZone;
  }
  FollowCamera* Follow() const { return MainCamera().GetComponent<FollowCamera>(); }
};

TEST_F(PopupsTest, TheGoalPopupAsksForTheZonesDogsAndClosesItselfAfterItsCountdown) {
  MakeGoalZone(50);
  frameTime = 0.25f;  // exact sums: 12 frames make 3 s
  auto* popup = ui->Open<UI_GoalPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsClosed()) << "counting starts when the panel system reports it open";
  // This frame starts the countdown but must not use any of it up, or the 12 frames below would
  // pass the limit.
  StepFrames(1);
  EXPECT_FALSE(popup->IsClosed());
  EXPECT_TRUE(game->IsPaused());
  engine::RawImage* blur = ui->Root()->BlurImage();
  EXPECT_TRUE(blur->sceneObject().ActiveInHierarchy()) << "the game is blurred behind the card";
  // The blur sits directly beneath the popup, so it covers what is drawn lower and leaves the card
  // sharp.
  EXPECT_EQ(blur->GetComponent<engine::Canvas>()->SortingOrder(), popup->GetSortOrder() - 1);
  // Relies on the title being the first Text found among the popup's children.
  auto* title = popup->sceneObject().GetComponentsInChildren<engine::Text>(true).front();
  EXPECT_EQ(title->GetText(), "Save 5 dogs!");
  EXPECT_GE(title->fontSize, 36);

  // 12 x 0.25 s is exactly 3 s, and the popup closes only when the time is exceeded. The next
  // frame brings 3.25 s and closes it.
  StepFrames(12);
  EXPECT_TRUE(ui->IsPanelOpened<UI_GoalPopup>()) << "3 s have passed, not more than 3 s";
  EXPECT_TRUE(game->IsPaused());
  StepFrames(1);
  EXPECT_FALSE(ui->IsPanelOpened<UI_GoalPopup>());
  EXPECT_TRUE(popup->IsClosed());
  EXPECT_FALSE(game->IsPaused()) << "play begins";
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

TEST_F(PopupsTest, ThePopupsCoverTheMessagesAndTheTransitionsCoverThePopups) {
  auto* message = engine->FindWithTag("UIMessage")->GetComponent<engine::Canvas>();
  ASSERT_NE(message, nullptr);
  Tessel::UIPanel* popups[] = {ui->Open<UI_GoalPopup>(), ui->Open<UI_WinPopup>(), ui->Open<UI_LoosePopup>()};
  for (Tessel::UIPanel* popup : popups) {
    ASSERT_NE(popup, nullptr);
    // The blur takes the order just below its popup, so that lower order, not the popup's own, has
    // to exceed the message's.
    EXPECT_GT(popup->GetSortOrder() - 1, message->SortingOrder()) << "the blur beneath a popup covers a message too";
    EXPECT_LT(popup->GetSortOrder(), ui->Root()->FadeImage()->GetComponent<engine::Canvas>()->SortingOrder());
  }
}

// On the 1080 x 1920 reference canvas: text of at least 36 units, touch targets at least 144 high.
TEST_F(PopupsTest, ThePopupsTextIsLargeAndTheirButtonsAreBigTouchTargets) {
  Tessel::UIPanel* popups[] = {ui->Open<UI_GoalPopup>(), ui->Open<UI_WinPopup>(), ui->Open<UI_LoosePopup>()};
  for (Tessel::UIPanel* popup : popups) {
    SCOPED_TRACE(popup->sceneObject().Name());
    // The flag is passed for both texts and buttons, and the sizes compared are the authored ones,
    // before any enlargement.
    const auto texts = popup->sceneObject().GetComponentsInChildren<engine::Text>(true);
    EXPECT_GE(texts.size(), 3u) << "a title, a line and a button label";
    for (const engine::Text* text : texts) EXPECT_GE(text->fontSize, 36) << text->sceneObject().Name();
    const auto buttons = popup->sceneObject().GetComponentsInChildren<engine::Button>(true);
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(buttons.size(), 1u) << "one action";
    EXPECT_GE(buttons[0]->GetComponent<engine::RectTransform>()->size.y, 144);
  }
}

TEST_F(PopupsTest, TheGoalPopupsButtonClosesItEarly) {
  MakeGoalZone(35);
  auto* popup = ui->Open<UI_GoalPopup>();
  StepFrames(2);
  EXPECT_EQ(popup->sceneObject().GetComponentsInChildren<engine::Text>(true).front()->GetText(), "Save 4 dogs!");
  engine::Button* go = FindButton(*popup, "GoButton");
  ASSERT_NE(go, nullptr);
  go->Click();
  // Checked without stepping a frame: the click itself has to close the popup and end the pause.
  EXPECT_FALSE(ui->IsPanelOpened<UI_GoalPopup>());
  EXPECT_FALSE(game->IsPaused());
  // Frames keep running after the early close so that a countdown still alive would leave its
  // error in the log.
  StepFrames(300);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0) << "the countdown does not close it a second time";
}

TEST_F(PopupsTest, TheEndPopupsPauseAndStopTheCameraFollowing) {
  // The return type is spelled out because the two branches return different panel types, which a
  // lambda could not deduce as one.
  const auto open = [this](bool win) -> Tessel::UIPanel* {
    if (win) return ui->Open<UI_WinPopup>();
    return ui->Open<UI_LoosePopup>();
  };
  GameData::Settings()->followCamera = true;
  MakeObject("Walker")->SetTag("Player");
  for (bool win : {true, false}) {
    SCOPED_TRACE(win ? "win" : "lose");
    // Each round starts unpaused and with the camera following. Otherwise the second round could
    // pass on the state left by the first.
    game->SetIsPaused(false);
    Follow()->SetEnabled(true);
    ASSERT_TRUE(Follow()->Enabled());
    ASSERT_NE(open(win), nullptr);
    StepFrames(1);
    EXPECT_TRUE(game->IsPaused());
    EXPECT_FALSE(Follow()->Enabled());
    // Closed here so that the next popup does not open on top of this one.
    ui->Close();
    StepFrames(1);
  }
}

// The buttons load the progression's current level through the registered loader (the real
// level templates).
class EndPopupButtonsTest : public PopupsTest {
 protected:
  // The current level is known only to the prefab loader, hence the cast. Another kind of loader,
  // or no level loaded, gives an empty name.
  std::string LoadedLevel() {
    auto* prefab = dynamic_cast<Tessel::PrefabLevelLoaderSystem*>(loader);
    return prefab && prefab->CurrentLevel() ? prefab->CurrentLevel()->Name() : "";
  }
};

TEST_F(EndPopupButtonsTest, NextLevelAndRetryLoadTheCurrentLevel) {
  progression->WinCurrentLevel();  // a win advances to level 1 before the win popup opens
  auto* win = ui->Open<UI_WinPopup>();
  StepFrames(1);
  engine::Button* next = FindButton(*win, "NextButton");
  ASSERT_NE(next, nullptr);
  next->Click();
  // The win popup goes away within the click, while the yard is looked for only after two more
  // frames.
  EXPECT_FALSE(ui->IsPanelOpened<UI_WinPopup>());
  StepFrames(2);
  ASSERT_TRUE(ui->IsPanelOpened<UI_Meta>()) << "the yard comes between two levels";
  ASSERT_TRUE(ui->IsPanelOpened<UI_LaunchToyTutorial>()) << "level index 1 teaches the toys first";
  // The lesson is dismissed first, then the yard's own button starts the level.
  FindButton(*ui->Get<UI_LaunchToyTutorial>(), "GotItButton")->Click();
  StepFrames(2);
  FindButton(*ui->Get<UI_Meta>(), "PlayButton")->Click();
  StepFrames(60);
  // Level names count from one, so progression index 1 loads Level2.
  EXPECT_EQ(LoadedLevel(), "Level2(Clone)");
  EXPECT_FALSE(ui->IsPanelOpened<UI_Meta>()) << "the level unload closes the yard screen";

  // A retry leaves the index at 1, which is why the same level name is expected after the click.
  progression->AddRetry();
  auto* lose = ui->Open<UI_LoosePopup>();
  StepFrames(1);
  engine::Button* retry = FindButton(*lose, "RetryButton");
  ASSERT_NE(retry, nullptr);
  retry->Click();
  EXPECT_FALSE(ui->IsPanelOpened<UI_LoosePopup>());
  StepFrames(60);
  EXPECT_EQ(LoadedLevel(), "Level2(Clone)") << "the same level again";
  EXPECT_EQ(ui->OpenPanelCount(), 0);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

}  // namespace
