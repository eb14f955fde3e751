// The heads-up display in the real game scene, fed by the real events, and UI_Number's counting.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/input/key.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_module.hpp"
#include "framework/core/messenger_system.hpp"
#include "game/dogs/dog.hpp"
#include "game/rules/game_data.hpp"
#include "game/rules/game_events.hpp"
#include "game/rules/goal_zone.hpp"
#include "game/screens/ui_exit_confirmation.hpp"
#include "game/screens/ui_goal_popup.hpp"
#include "game/screens/ui_hud.hpp"
#include "game/screens/ui_number.hpp"
#include "tests/game/game_scene_test.hpp"

namespace {

// Drives the heads-up display by sending game events through the messenger and reading the drawn
// texts after stepped frames, so each check runs from the event to the string on screen. The setup
// finds the display in the loaded scene and keeps it and the messenger for the tests. A test that
// needs a goal prepares a zone first, and the zone works out its minimum before the loader
// announces the level. Other tests cover leaving a walk by button, key or lost focus, and the
// stepwise counting of a number by itself.
class HudTest : public testing_support::GameSceneTest {
 protected:
  // The base setup runs first because the scene it brings up holds the Hud object. A fatal failure
  // here keeps the test body from running, so the tests use hud without a null check.
  void SetUp() override {
    GameSceneTest::SetUp();
    engine::SceneObject* hudObject = engine::SceneObject::Find("Hud");
    ASSERT_NE(hudObject, nullptr);
    hud = hudObject->GetComponent<UI_Hud>();
    ASSERT_NE(hud, nullptr);
    messenger = Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>();
  }
  // A home zone asking for 8 of 10 dogs, then the loader's level-loaded notification.
  void LoadZoneAskingFor8() {
    // The dogs and the range have to be in place before the zone's OnLevelLoaded: 80 percent of
    // these 10 dogs gives the minimum of 8 asserted below.
    for (int i = 0; i < 10; ++i) MakeObject("Dog")->AddComponent<Dog>();
    engine::SceneObject* zone = MakeObject("GoalZone");
    zone->SetTag("GoalZone");
    auto* goalZone = zone->AddComponent<GoalZone>();
    GameData::Settings()->goalSaveDogsRange = {80, 81};
    goalZone->OnLevelLoaded();
    // A fatal failure inside a helper returns from the helper alone, so the loader's notification
    // would be skipped while the test body went on.
    ASSERT_EQ(goalZone->MinimumDogsToWin(), 8);
    loader->OnLevelLoaded.Invoke();
  }
  // Gives null both when no object of that name is found and when the object has no Text.
  engine::Text* TextOf(const char* name) {
    engine::SceneObject* o = engine::SceneObject::Find(name);
    return o ? o->GetComponent<engine::Text>() : nullptr;
  }
  UI_Hud* hud = nullptr;
  Tessel::MessengerSystem* messenger = nullptr;
};

TEST_F(HudTest, TheLevelCountsFromOneAndTheDogsAreSavedPlusChained) {
  progression->SetCurrentLevel(0);
  LoadZoneAskingFor8();
  StepFrames(1);
  EXPECT_EQ(TextOf("LevelNumber")->GetText(), "1");
  EXPECT_EQ(TextOf("DogsCount")->GetText(), "0/8");
  EXPECT_GE(TextOf("DogsCount")->fontSize, 56);

  // Chained dogs count before they are home: 0 saved + 3 linked shows 3.
  for (int i = 0; i < 3; ++i) messenger->Send(DogAddedEvent{});
  StepFrames(1);
  EXPECT_EQ(TextOf("DogsCount")->GetText(), "3/8");
  // Home: each dog is counted saved, then let go by the chain.
  for (int i = 0; i < 3; ++i) {
    // The two events move a dog from linked to saved, so the sum must stay the same: 3 saved + 0
    // linked is still 3.
    messenger->Send(DogSavedEvent(nullptr));
    messenger->Send(DogRemovedEvent{});
  }
  StepFrames(1);
  EXPECT_EQ(TextOf("DogsCount")->GetText(), "3/8");
  // Two join and one leaves: 3 saved + 2 - 1 linked makes 4.
  messenger->Send(DogAddedEvent{});
  messenger->Send(DogAddedEvent{});
  messenger->Send(DogRemovedEvent{});  // one scared away
  StepFrames(1);
  EXPECT_EQ(TextOf("DogsCount")->GetText(), "4/8");
  EXPECT_EQ(hud->DogsSaved() + hud->DogsLinked(), 4);

  // The level index starts at 0 and the text at 1, so index 6 reads 7. Only the loader's event is
  // sent this time, and the zone keeps its minimum of 8.
  progression->SetCurrentLevel(6);
  loader->OnLevelLoaded.Invoke();
  StepFrames(1);
  EXPECT_EQ(TextOf("LevelNumber")->GetText(), "7");
  EXPECT_EQ(TextOf("DogsCount")->GetText(), "0/8") << "zeroed at every level load";
}

TEST_F(HudTest, CookiesPickedInOneFrameCountUpOneStepAtATime) {
  LoadZoneAskingFor8();
  StepFrames(1);
  engine::Text* cookies = TextOf("CookiesCount");
  EXPECT_EQ(cookies->GetText(), "0");
  frameTime = 0.02f;
  // All three picks arrive before a frame runs, yet the text must pass through 1 and 2 on its way
  // to 3, one step for each 0.02 s frame.
  for (int i = 0; i < 3; ++i) messenger->Send(CookiePickEvent{});
  StepFrames(1);
  EXPECT_EQ(cookies->GetText(), "1");
  StepFrames(1);
  EXPECT_EQ(cookies->GetText(), "2");
  StepFrames(1);
  EXPECT_EQ(cookies->GetText(), "3");
  // Further frames show that the count stops at its target.
  StepFrames(5);
  EXPECT_EQ(cookies->GetText(), "3");
  EXPECT_EQ(hud->CookiesPicked(), 3);
}

TEST_F(HudTest, TheBackButtonAppearsAfterTheOpeningScrollAndAsksBeforeLeaving) {
  LoadZoneAskingFor8();
  StepFrames(1);
  engine::SceneObject* back = engine::SceneObject::Find("BackButton");
  ASSERT_EQ(back, nullptr) << "hidden until the scroll ends";
  messenger->Send(ScrollFinishEvent{});
  // No frame is stepped after the event, so the button has to appear while the event is being
  // handled.
  back = engine::SceneObject::Find("BackButton");
  ASSERT_NE(back, nullptr);
  back->GetComponent<engine::Button>()->Click();
  StepFrames(2);
  EXPECT_TRUE(ui->IsPanelOpened<UI_ExitConfirmation>());
  EXPECT_TRUE(game->IsPaused());
  // Answering No has to undo both effects of the question, the open panel and the pause.
  FindButton(*ui->Get<UI_ExitConfirmation>(), "NoButton")->Click();
  StepFrames(2);
  EXPECT_FALSE(ui->IsPanelOpened<UI_ExitConfirmation>());
  EXPECT_FALSE(game->IsPaused());
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

TEST_F(HudTest, EscapeOrALostFocusDuringPlayAsksBeforeLeaving) {
  LoadZoneAskingFor8();
  TapKey(engine::Key::Escape);
  StepFrames(3);
  EXPECT_FALSE(ui->IsPanelOpened<UI_ExitConfirmation>()) << "not before the opening scroll has ended";

  Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>()->Send(ScrollFinishEvent{});
  TapKey(engine::Key::Escape);
  StepFrames(3);
  ASSERT_TRUE(ui->IsPanelOpened<UI_ExitConfirmation>());
  FindButton(*ui->Get<UI_ExitConfirmation>(), "NoButton")->Click();
  StepFrames(2);
  // With nothing open here, the panel found after the focus loss can only come from that loss.
  ASSERT_EQ(ui->OpenPanelCount(), 0);

  engine->SetApplicationFocus(false);
  StepFrames(2);
  EXPECT_TRUE(ui->IsPanelOpened<UI_ExitConfirmation>());
  EXPECT_TRUE(game->IsPaused());
  engine->SetApplicationFocus(true);
  StepFrames(2);
  EXPECT_TRUE(game->IsPaused()) << "play goes on only when the player says so";
  // Exactly one panel: regaining the focus neither closes the question nor stacks a second one on
  // it.
  EXPECT_EQ(ui->OpenPanelCount(), 1);
}

// Space holds the dogs and the arrows steer: on a walk no key may press the back button, the one
// button shown, nor put the focus on it. The goal popup before it is still pressed with the keys.
TEST_F(HudTest, TheKeysOfPlayNeverReachTheBackButton) {
  StartLevelFromTheMenu(2);
  ASSERT_TRUE(ui->IsPanelOpened<UI_GoalPopup>());
  for (int i = 0; i < 2; ++i) {  // the first press shows the ring, the second presses
    TapKey(engine::Key::Return);
    StepFrames(2);
  }
  StepFrames(5);
  ASSERT_EQ(ui->OpenPanelCount(), 0);
  ASSERT_FALSE(game->IsPaused());
  engine::SceneObject* back = engine::SceneObject::Find("BackButton");
  ASSERT_NE(back, nullptr) << "shown once the opening scroll has ended";
  auto placement = engine::UiLayout::PlacementOf(*back);
  ASSERT_TRUE(placement);
  // Proves the button is present and can be hit, so the empty focus checked below is not merely
  // the result of a missing button.
  ASSERT_EQ(engine::UiModule::Get().ButtonAt(placement->ScreenRect().Center()), back->GetComponent<engine::Button>())
      << "a tap would press it";

  // Since a first press may only show the ring, Space comes twice in a row, and Tab and the up
  // arrow are each followed by a key that would press a focused button.
  for (engine::Key key : {engine::Key::Space, engine::Key::Space, engine::Key::Tab, engine::Key::Space,
                          engine::Key::Return, engine::Key::UpArrow, engine::Key::Return}) {
    TapKey(key);
    StepFrames(2);
    EXPECT_EQ(engine::UiModule::Get().Focus().Focused(), nullptr) << engine::KeyName(key);
    EXPECT_FALSE(ui->IsPanelOpened<UI_ExitConfirmation>()) << engine::KeyName(key);
  }
  EXPECT_FALSE(game->IsPaused());
}

TEST_F(HudTest, ANumberCountsDownAndRestartsFromThePreviousTarget) {
  auto* number = engine::SceneObject::Find("CookiesCount")->GetComponent<UI_Number>();
  engine::Text* text = TextOf("CookiesCount");
  frameTime = 0.02f;
  // ResetTo shows its number at once, with no counting and no frame stepped.
  number->ResetTo(10);
  EXPECT_EQ(text->GetText(), "10");
  // Setting a new value takes the first step immediately: 10 becomes 9 before a frame runs, and
  // the next two frames give 8 and 7.
  number->Value(7);
  EXPECT_EQ(text->GetText(), "9");
  StepFrames(1);
  EXPECT_EQ(text->GetText(), "8");
  StepFrames(1);
  EXPECT_EQ(text->GetText(), "7");
  StepFrames(2);
  EXPECT_EQ(text->GetText(), "7");

  number->Value(12);  // 8, 9, ...
  StepFrames(1);
  number->Value(5);   // restarts from 12, the old target, not from the number shown
  EXPECT_EQ(text->GetText(), "11");
  // From 11 down to 5 is six steps, so ten frames also show that the number does not run past its
  // target.
  StepFrames(10);
  EXPECT_EQ(text->GetText(), "5");
  // Value without an argument matches the target once the counting has ended.
  EXPECT_EQ(number->Value(), 5);
}

}  // namespace
