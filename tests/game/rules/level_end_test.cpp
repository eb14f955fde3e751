// Winning and losing a real level: the walker brings chained dogs into the real home zone (real
// physics, real input), the goal evaluates itself each frame, the debug keys W and L, and what a
// win or a loss does (events, popups, progression, analytics).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "framework/core/event_callback.hpp"
#include "framework/core/messenger_system.hpp"
#include "game/dogs/dog.hpp"
#include "game/player/follow_camera.hpp"
#include "game/player/player_controller.hpp"
#include "game/rules/game_data.hpp"
#include "game/rules/game_events.hpp"
#include "game/rules/game_goal.hpp"
#include "game/rules/game_level.hpp"
#include "game/rules/goal_zone.hpp"
#include "game/screens/ui_goal_popup.hpp"
#include "game/screens/ui_loose_popup.hpp"
#include "game/screens/ui_message.hpp"
#include "game/screens/ui_win_popup.hpp"
#include "game/world/obstacle.hpp"
#include "tests/game/game_scene_test.hpp"

namespace {

// Listens to the level's announcements on the event bus.
class Announcements : public engine::Component {
 public:
  // These add up over a whole test, across several Play calls. A test that plays more than once
  // compares with the count before.
  int success = 0, fail = 0, saved = 0;
  void OnSuccess(const LevelSuccessEvent&) { ++success; }
  void OnFail(const LevelFailEvent&) { ++fail; }
  void OnSaved(const DogSavedEvent&) { ++saved; }
};

// Play comes first in a test: it loads the level and sets the zone that the other helpers rely on.
// The helpers then move bodies and keys and step frames themselves, so time passes in each of them
// and the level goes on being evaluated.
class LevelEnd : public testing_support::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    // A sixteenth of a second is exact in binary, so sums of frame times carry no rounding error
    // and frame counts in the tests can be exact.
    frameTime = 0.0625f;  // 1.5 s are 24 frames
    input = engine->GetOrAddModule<engine::InputModule>();
    heard = MakeObject("Announcements")->AddComponent<Announcements>();
    auto* messenger = Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>();
    messenger->AddListener(Tessel::BindCallback<&Announcements::OnSuccess>(heard));
    messenger->AddListener(Tessel::BindCallback<&Announcements::OnFail>(heard));
    messenger->AddListener(Tessel::BindCallback<&Announcements::OnSaved>(heard));
  }

  // Loads the level and plays its opening to the end of the goal popup's countdown.
  void Play(int level) {
    // The progression is set along with the loader, because a win advances the progression's own
    // level: after Play(2) it stands at 3.
    progression->SetCurrentLevel(level);
    sawGoalPopup = openingDone = false;
    loader->Load(level);
    // The popup is closed before the opening as well as after it, so being closed proves nothing
    // until it has been seen open; hence the remembered sawGoalPopup. The limit of 400 frames is
    // 25 s of game time and keeps a stuck opening from looping for ever.
    for (int f = 0; f < 400 && (!walker() || game->IsPaused() || !openingDone); ++f) {
      StepFrames(1);
      if (ui->IsPanelOpened<UI_GoalPopup>()) sawGoalPopup = true;
      openingDone = sawGoalPopup && !ui->IsPanelOpened<UI_GoalPopup>();
    }
    ASSERT_TRUE(openingDone);
    ASSERT_FALSE(game->IsPaused());
    // Fetched again on each Play, since a load replaces the level and the zone of the former one
    // goes with it.
    zone = engine->FindWithTag("GoalZone")->GetComponent<GoalZone>();
    ASSERT_NE(zone, nullptr);
  }
  // Looked up on each call instead of being kept, because a reload brings a new walker. Null as
  // long as no object is tagged Player, which Play uses to wait for the level.
  PlayerController* walker() const {
    engine::SceneObject* w = engine->FindWithTag("Player");
    return w ? w->GetComponent<PlayerController>() : nullptr;
  }
  GameGoal* Goal() const {
    // Null if the level's goal is of another type than GameGoal.
    return dynamic_cast<GameGoal*>(engine->FindWithTag("Level")->GetComponent<GameLevel>()->goal.Get());
  }
  // A snapshot of the moment: states change as frames are stepped, so callers ask again instead of
  // keeping the list.
  std::vector<Dog*> Dogs(Dog::DogState state) const {
    std::vector<Dog*> out;
    for (Dog* d : engine->FindObjectsOfType<Dog>())
      if (d->State() == state) out.push_back(d);
    return out;
  }
  // Puts the walker just short of the home zone's gate, facing up the course.
  void WalkerBeforeTheZone() {
    const engine::Vec3 z = zone->transform().Position();
    // Moved through the rigidbody, 12 units before the zone along z and in line with it in x, so
    // that walking straight up leads into the gate.
    walker()->GetComponent<engine::Rigidbody>()->SetPosition({z.x, 0.05f, z.z - 12});
    StepFrames(2);
  }
  // Brings `count` waiting dogs to the standing walker, which picks them up.
  void ChainDogs(int count) {
    // Measured against the chain as it stands, so the helper also works when dogs are already
    // following.
    const int before = walker()->DogsCount();
    for (int i = 0; i < count; ++i) {
      // Asked anew for each dog, since the one just picked up is no longer idle and the front of
      // an old list would name it again.
      std::vector<Dog*> idle = Dogs(Dog::DogState::Idle);
      ASSERT_FALSE(idle.empty());
      const engine::Vec3 w = walker()->transform().Position();
      // In front of the walker, by turns to its left and right, clear of the dogs already behind it.
      const float side = i % 2 == 0 ? -0.5f : 0.5f;
      idle.front()->GetComponent<engine::Rigidbody>()->SetPosition(w + engine::Vec3{side, 0.05f, 0.55f});
      StepFrames(4);
    }
    ASSERT_EQ(walker()->DogsCount(), before + count);
  }
  // Sets the key's state and leaves it there: the walker keeps going until the matching call with
  // false.
  void HoldUp(bool down) {
    engine::InputEvent e;
    e.key = engine::Key::UpArrow;
    e.down = down;
    input->Apply(e);
  }
  // Walks up the course until the zone has counted the walker in.
  void WalkIntoTheZone() {
    const int before = zone->SavedDogs(), chained = walker()->DogsCount();
    HoldUp(true);
    // Stops as soon as the chain shrinks or the saved count moves, after 80 frames (5 s) at the
    // latest. A walker without dogs changes neither number, which is why the test for arriving
    // alone steps a fixed number of frames instead.
    for (int f = 0; f < 80 && walker()->DogsCount() == chained && zone->SavedDogs() == before; ++f) StepFrames(1);
    HoldUp(false);
  }
  // Walks back down the course a little, so the chained dogs string out behind one another.
  void StretchTheChain() {
    engine::InputEvent e;
    e.key = engine::Key::DownArrow;
    input->Apply(e);
    // One and a half seconds of walking, then half a second below to come to rest. RunOver needs
    // the gaps this opens, as its car must touch a single dog.
    StepFrames(24);
    e.down = false;
    input->Apply(e);
    StepFrames(8);
  }
  void WalkBackOut() {
    WalkerBeforeTheZone();
  }
  // A killing obstacle driven onto a chained dog.
  void RunOver(Dog* dog) {
    // What kills is the combination of the Enemy tag, a collider on a kinematic body and an
    // Obstacle of type Kill. The car appears on top of the dog and has three frames to make
    // contact.
    engine::SceneObject* car = MakeObject("Car");
    car->SetTag("Enemy");
    car->AddComponent<engine::BoxCollider>()->size = {0.3f, 0.3f, 0.3f};  // small: this dog only
    car->AddComponent<engine::Rigidbody>()->isKinematic = true;
    car->AddComponent<Obstacle>()->obstacleType = ObstacleType::Kill;
    car->transform().SetPosition(dog->transform().Position() + engine::Vec3{0, 0.3f, 0});
    StepFrames(3);
    // Removed before the next step of the test, so that no other dog can run into it later.
    engine->Destroy(car);
    StepFrames(1);
  }
  std::string Message() const {
    auto* message = engine->FindWithTag("UIMessage")->GetComponent<UI_Message>();
    return message->_text;
  }
  std::vector<std::string> AnalyticsLines() const {
    std::vector<std::string> lines;
    std::ifstream in(dataDir + "/analytics.jsonl");
    // Drops what stands before "kind" on each line, so the tests compare the event and not the
    // fields ahead of it. A line without "kind" would make substr throw.
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find("\"kind\"")));
    return lines;
  }
  void ExpectLogged(const std::string& line, int times) const {
    int n = 0;
    // Counts whole messages that are equal to the line, not ones that contain it; each comparison
    // adds 0 or 1.
    for (const std::string& m : log->Messages(engine::LogLevel::Info)) n += m == line;
    EXPECT_EQ(n, times) << line;
  }

  engine::InputModule* input = nullptr;
  Announcements* heard = nullptr;
  GoalZone* zone = nullptr;
  bool sawGoalPopup = false, openingDone = false;
};

TEST_F(LevelEnd, TooFewDogsAreCountedAndTheMessageSaysHowManyAreMissingThenTheRestWin) {
  GameData::Settings()->goalSaveDogsRange = {56, 57};  // level 2's 9 dogs: 5.04 asks for 5
  Play(2);
  ASSERT_EQ(zone->MinimumDogsToWin(), 5);
  WalkerBeforeTheZone();
  ChainDogs(3);
  WalkIntoTheZone();
  EXPECT_EQ(zone->SavedDogs(), 3);
  EXPECT_FALSE(zone->AllAtHome());
  EXPECT_EQ(heard->saved, 3);
  EXPECT_EQ(walker()->DogsCount(), 0) << "saved dogs leave the chain";
  EXPECT_EQ(Dogs(Dog::DogState::AtHome).size(), 3u);
  // Five are asked for and three are in: 5 - 3 = 2.
  EXPECT_EQ(Message(), "2 dogs left");
  StepFrames(4);
  EXPECT_EQ(Goal()->Status(), Tessel::GoalStatus::Playing);
  StepFrames(64);  // 4 s
  for (Dog* dog : Dogs(Dog::DogState::AtHome)) {
    EXPECT_LT(engine::Distance(dog->transform().Position(), zone->Target()->Position()), 1.5f) << "ran home";
    EXPECT_FALSE(dog->LinkMark()->ActiveInHierarchy()) << "no pick-up mark on a dog that is home";
  }

  WalkBackOut();
  ChainDogs(2);
  // Read after the new dogs have been picked up, so only the walk into the zone could still change
  // it.
  const std::string picked = Message();
  WalkIntoTheZone();
  EXPECT_EQ(zone->SavedDogs(), 5);
  EXPECT_TRUE(zone->AllAtHome());
  EXPECT_EQ(Message(), picked) << "enough now: no new message";
  // The zone has counted the dogs already, but the status belongs to the goal, which gets one more
  // frame to evaluate.
  StepFrames(1);
  EXPECT_EQ(Goal()->Status(), Tessel::GoalStatus::Success);
  EXPECT_EQ(heard->success, 1);
  ExpectLogged("You win!", 1);
  EXPECT_EQ(progression->GetCurrentLevel(), 3) << "the progression advanced";
}

TEST_F(LevelEnd, ArrivingWithoutDogsChangesNothingUnlessNoneAreAsked) {
  for (int asked : {2, 0}) {
    SCOPED_TRACE(asked);
    // A quarter of 4 dogs is one dog, so 2 asked is 50% and 0 asked is 0%.
    GameData::Settings()->goalSaveDogsRange = {asked * 25, asked * 25 + 1};  // of level 0's 4 dogs
    Play(0);
    ASSERT_EQ(zone->MinimumDogsToWin(), asked);
    WalkerBeforeTheZone();
    const std::string before = Message();
    HoldUp(true);
    StepFrames(40);
    HoldUp(false);
    EXPECT_EQ(zone->SavedDogs(), 0);
    EXPECT_EQ(Message(), before) << "no message";
    // With none asked for, zero saved dogs are already enough and the level is won without a
    // single arrival.
    EXPECT_EQ(zone->AllAtHome(), asked == 0);
    EXPECT_EQ(Goal()->Status(), asked == 0 ? Tessel::GoalStatus::Success : Tessel::GoalStatus::Playing);
    ui->Close();  // the win popup, if any, for the next round's reload
  }
}

TEST_F(LevelEnd, AWinOpensTheWinPopupOneAndAHalfSecondsLaterAndReportsThePlayedLevel) {
  Play(4);
  StepFrames(8);  // half a second of play
  TapKey(engine::Key::W);
  StepFrames(1);
  EXPECT_EQ(Goal()->Status(), Tessel::GoalStatus::Success);
  EXPECT_EQ(heard->success, 1);
  const int dogs = Goal()->DogCount();
  EXPECT_EQ(heard->saved, dogs) << "W saves every dog still out";
  EXPECT_EQ(static_cast<int>(Dogs(Dog::DogState::AtHome).size()), dogs);
  EXPECT_EQ(progression->GetCurrentLevel(), 5);
  // The win fell in the frame stepped above. After 23 more frames 1.4375 s have passed and the
  // popup must still be closed; the 24th completes 1.5 s.
  StepFrames(23);
  EXPECT_FALSE(ui->IsPanelOpened<UI_WinPopup>()) << "not before 1.5 s";
  StepFrames(1);
  EXPECT_TRUE(ui->IsPanelOpened<UI_WinPopup>());
  StepFrames(1);
  EXPECT_TRUE(game->IsPaused());
  EXPECT_FALSE(MainCamera().GetComponent<FollowCamera>()->Enabled());
  // The goal stays at Success for another 2.5 s here, which would show up as a second message or
  // event if the win were handled on each evaluation.
  StepFrames(40);
  ExpectLogged("You win!", 1);
  EXPECT_EQ(heard->success, 1) << "reported once";

  const std::vector<std::string> lines = AnalyticsLines();
  ASSERT_GE(lines.size(), 4u);
  // The version is joined in by literal concatenation, so PAWTRAIL_VERSION must be a string
  // literal.
  EXPECT_EQ(lines[0], "\"kind\":\"progression_start\",\"labels\":[\"" PAWTRAIL_VERSION "\",\"0004\"],\"value\":null}");
  // The value is the number of losses before this win, here none. The test for key L gets 2.0
  // after losing twice.
  EXPECT_EQ(lines[1], "\"kind\":\"design\",\"labels\":[\"Level4\"],\"value\":0.0}");
  EXPECT_EQ(lines[2], "\"kind\":\"progression_complete\",\"labels\":[\"" PAWTRAIL_VERSION "\",\"0004\"],\"value\":0}")
      << "the level played, not the next one";
  const std::string gameTime = "\"kind\":\"design\",\"labels\":[\"Game_Time\"],\"value\":";
  ASSERT_EQ(lines[3].rfind(gameTime, 0), 0u) << lines[3];
  // From the level's start: the 3 s scroll, the 3 s goal popup, the fade in and half a second.
  const double seconds = std::stod(lines[3].substr(gameTime.size()));
  EXPECT_GT(seconds, 6.5);
  EXPECT_LT(seconds, 7.5);
}

TEST_F(LevelEnd, KeyLLosesAtOnceAlsoInTheFrameOfW) {
  for (bool withW : {false, true}) {
    SCOPED_TRACE(withW ? "L with W" : "L");
    // The counter lives through both rounds: 0 before the first loss, 1 before the second.
    const int retriesBefore = heard->fail;
    Play(1);
    TapKey(engine::Key::L);
    // Both keys are tapped before a frame is stepped, so one evaluation sees them together, and L
    // wins. This differs from a failure through lost dogs, which W beats.
    if (withW) TapKey(engine::Key::W);
    StepFrames(1);
    EXPECT_EQ(Goal()->Status(), Tessel::GoalStatus::Fail);
    EXPECT_TRUE(ui->IsPanelOpened<UI_LoosePopup>()) << "at once";
    EXPECT_EQ(heard->fail, retriesBefore + 1);
    EXPECT_EQ(heard->success, 0);
    EXPECT_EQ(progression->GetCurrentLevel(), 1) << "a loss does not advance";
    StepFrames(1);
    EXPECT_TRUE(game->IsPaused());
    EXPECT_FALSE(MainCamera().GetComponent<FollowCamera>()->Enabled());
    ui->Close();
  }
  ExpectLogged("You fail!", 2);
  // Both losses are counted as retries: the next win reports them.
  Play(1);
  TapKey(engine::Key::W);
  StepFrames(2);
  const std::vector<std::string> lines = AnalyticsLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\"kind\":\"design\",\"labels\":[\"Level1\"],\"value\":2.0}"), lines.end());
}

TEST_F(LevelEnd, DogsRunOverTillTooFewAreLeftLoseTheLevelEvenWithSomeAtHome) {
  GameData::Settings()->goalSaveDogsRange = {50, 51};  // 2 of level 0's 4 dogs
  Play(0);
  ASSERT_EQ(zone->MinimumDogsToWin(), 2);
  WalkerBeforeTheZone();
  ChainDogs(1);
  WalkIntoTheZone();
  ASSERT_EQ(zone->SavedDogs(), 1);
  WalkBackOut();
  ChainDogs(3);
  // Without this the dogs may stand too close for the car to hit just one.
  StretchTheChain();
  std::vector<Dog*> chained;
  // Copied before the first dog is hit, because the walker's own list changes as dogs leave the
  // chain.
  for (const auto& d : walker()->GetLinkedDogs()) chained.push_back(d.Get());
  RunOver(chained[0]);
  RunOver(chained[1]);
  EXPECT_EQ(Dogs(Dog::DogState::Death).size(), 2u);
  // Two are needed. One is home and one is left in the chain, 1 + 1 = 2, so the level can still be
  // won; the third hit leaves 1 + 0 and decides it.
  EXPECT_EQ(Goal()->Status(), Tessel::GoalStatus::Playing) << "one at home and one chained: still two";
  RunOver(chained[2]);
  StepFrames(1);
  EXPECT_EQ(Goal()->Status(), Tessel::GoalStatus::Fail);
  EXPECT_TRUE(ui->IsPanelOpened<UI_LoosePopup>());
}

TEST_F(LevelEnd, SuccessBeatsFailureInTheSameFrame) {
  GameData::Settings()->goalSaveDogsRange = {50, 51};  // 2 of level 0's 4 dogs
  Play(0);
  WalkerBeforeTheZone();
  ChainDogs(3);
  // The pause holds the evaluation while the failure comes about.
  game->SetIsPaused(true);
  std::vector<Dog*> chained;
  for (const auto& d : walker()->GetLinkedDogs()) chained.push_back(d.Get());
  for (Dog* d : chained) RunOver(d);
  ASSERT_EQ(Dogs(Dog::DogState::Death).size(), 3u);
  ASSERT_EQ(Goal()->Status(), Tessel::GoalStatus::Playing);
  // Tapped while the game is still paused, so the first evaluation after the pause meets the lost
  // dogs and the key at the same time.
  TapKey(engine::Key::W);
  game->SetIsPaused(false);
  StepFrames(1);
  EXPECT_EQ(Goal()->Status(), Tessel::GoalStatus::Success) << "too few left, but W wins in the same evaluation";
  EXPECT_EQ(heard->fail, 0);
}

TEST_F(LevelEnd, KeyRDuringPlayOpensTheLevelAgainAndTheCameraFollowsTheNewWalker) {
  Play(3);
  auto& follow = *MainCamera().GetComponent<FollowCamera>();
  ASSERT_TRUE(follow.Enabled());
  // This reference turns false once the object is destroyed, which a plain pointer could not tell.
  engine::Ref<engine::SceneObject> oldWalker = &walker()->sceneObject();
  TapKey(engine::Key::R);
  sawGoalPopup = openingDone = false;
  bool followedDuringTheOpening = false;
  // The same wait as in Play, written out here to watch the camera in each frame of the opening.
  for (int f = 0; f < 400 && !openingDone; ++f) {
    StepFrames(1);
    if (ui->IsPanelOpened<UI_GoalPopup>()) sawGoalPopup = true;
    // The pause test leaves out the frames in which the old level is still being played and the
    // camera rightly follows. Once the popup has been seen, the check ends.
    if (!sawGoalPopup && game->IsPaused() && follow.Enabled()) followedDuringTheOpening = true;
    openingDone = sawGoalPopup && !ui->IsPanelOpened<UI_GoalPopup>();
  }
  ASSERT_TRUE(openingDone);
  EXPECT_FALSE(oldWalker) << "a new level";
  EXPECT_FALSE(followedDuringTheOpening) << "the opening moves the camera itself";
  ASSERT_TRUE(follow.Enabled());
  EXPECT_EQ(follow.target.Get(), &walker()->sceneObject()) << "the new walker";
  EXPECT_EQ(progression->GetCurrentLevel(), 3);
}

}  // namespace
