// The loader base's delayed notifications, and the Level's goal evaluation gated by the game
// state.
#include <gtest/gtest.h>

#include "framework/levels/level.hpp"
#include "framework/levels/level_loader_system_base.hpp"
#include "tests/framework/core/framework_fixture.hpp"

#include "engine/reflect/type_builder.hpp"

using framework_testing::Journal;
using V = std::vector<std::string>;

namespace level_base_test {

// The defaults describe a running, unpaused game, so a goal is evaluated unless a test changes one
// of the two flags.
class FakeGameState : public Tessel::GameSystemBase {
 public:
  bool paused = false;
  bool inGame = true;
  bool IsPaused() const override { return paused; }
  bool IsInGame() const override { return inGame; }
};

// Reaches its scripted status after a number of evaluations.
class ScriptedGoal : public Tessel::Goal {
 public:
  int evaluations = 0;
  int turnAfter = 1;
  Tessel::GoalStatus turnTo = Tessel::GoalStatus::Success;
  void Init() override { Journal().push_back("goal:Init"); }
  void End() override {}
  void UpdateStatus() override {
    // The count goes up before the comparison: with turnAfter 2 the first call leaves the status
    // alone and the second sets it. Later calls would set it again, so the count shows whether the
    // level has stopped asking.
    if (++evaluations >= turnAfter) SetStatus(turnTo);
  }
};

class RecordingLevel : public Tessel::Level {
 public:
  void End() override {}
  void OnLevelSucces() override { Journal().push_back("OnLevelSucces"); }
  void OnLevelFail() override { Journal().push_back("OnLevelFail"); }
};

}  // namespace level_base_test

using namespace level_base_test;

namespace {

class LoaderBase : public framework_testing::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    loader = locator->AddSystem<Tessel::LevelLoaderSystemBase>();
    // The lambda copies the pointer cb, since the loop variable moves on. Each line is stamped
    // with the frame of delivery, not that of the request.
    for (auto* cb : {&loader->OnLevelLoading, &loader->OnLevelUnloaded, &loader->OnLevelInstantiated, &loader->OnLevelLoaded})
      cb->Add([this, cb] { Journal().push_back(std::to_string(engine::Time::FrameCount()) + " " + Name(cb)); });
  }
  // A callback is recognised by its address within the loader. The last return stands for
  // OnLevelLoaded, the one address left.
  std::string Name(const Tessel::MulticastCallback<>* cb) const {
    if (cb == &loader->OnLevelLoading) return "OnLevelLoading";
    if (cb == &loader->OnLevelUnloaded) return "OnLevelUnloaded";
    if (cb == &loader->OnLevelInstantiated) return "OnLevelInstantiated";
    return "OnLevelLoaded";
  }
  Tessel::LevelLoaderSystemBase* loader = nullptr;
};

TEST_F(LoaderBase, TheBaseLoaderServesNothingAndRaisesNothing) {
  EXPECT_EQ(loader->LevelCount(), 0);
  loader->Load(3);
  loader->UnloadCurrent();
  // Stepping frames gives a delayed notification time to arrive, so the empty journal covers those
  // too.
  StepFrames(3);
  EXPECT_TRUE(Journal().empty());
}

TEST_F(LoaderBase, DelayedNotificationsComeNextFrameOncePerCallToWhoeverSubscribedByThen) {
  StepFrames(1);
  // The requests are made in frame 1 and delivered in frame 2. The two equal ones are not merged,
  // so OnLevelLoaded is heard twice.
  loader->NotifyLevelLoaded();
  loader->NotifyLevelLoaded();
  loader->NotifyLevelUnloaded();
  // This subscriber joins after the request and is still called: the list of subscribers is read
  // at delivery.
  loader->OnLevelUnloaded.Add([] { Journal().push_back("late subscriber"); });
  EXPECT_TRUE(Journal().empty());
  StepFrames(1);
  EXPECT_EQ(Journal(), (V{"2 OnLevelLoaded", "2 OnLevelLoaded", "2 OnLevelUnloaded", "late subscriber"}));
  StepFrames(2);
  EXPECT_EQ(Journal().size(), 4u);

  Journal().clear();
  loader->NotifyLevelLoading();
  loader->NotifyLevelInstantiated();
  // Frame 4 is the sum of the frames stepped so far, 1 + 1 + 2. No step lies between the calls and
  // this check.
  EXPECT_EQ(Journal(), (V{"4 OnLevelLoading", "4 OnLevelInstantiated"})) << "these two are at once";
}

class LevelFrameHook : public framework_testing::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    game = locator->AddSystem<FakeGameState>();
    goal = std::make_unique<ScriptedGoal>();
    level = MakeObject("Level")->AddComponent<RecordingLevel>();
    // The level gets a plain pointer while the fixture keeps ownership, so the goal has to stay
    // alive as long as frames are stepped.
    level->goal = goal.get();
  }
  int Logged(const std::string& line) const { return LogCount(line); }

  FakeGameState* game = nullptr;
  std::unique_ptr<ScriptedGoal> goal;
  RecordingLevel* level = nullptr;
};

TEST_F(LevelFrameHook, TheGoalIsEvaluatedOnlyInPlayAndNotWhilePaused) {
  const struct {
    bool paused, inGame;
    int evaluations;
  } cases[] = {{false, true, 3}, {true, true, 0}, {false, false, 0}, {true, false, 0}};
  // Each row steps three frames with one evaluation per frame, hence 3 in play. Either flag alone
  // is enough to bring it to 0. A turnAfter of 1000 keeps the goal undecided throughout.
  for (const auto& c : cases) {
    goal->evaluations = 0;
    goal->turnAfter = 1000;
    game->paused = c.paused;
    game->inGame = c.inGame;
    StepFrames(3);
    EXPECT_EQ(goal->evaluations, c.evaluations) << "paused " << c.paused << ", in game " << c.inGame;
  }
  EXPECT_TRUE(Journal().empty());
}

TEST_F(LevelFrameHook, AWonOrLostGoalIsReportedOnceAndThenNoLongerEvaluated) {
  const struct {
    Tessel::GoalStatus status;
    const char* reaction;
    const char* line;
  } cases[] = {{Tessel::GoalStatus::Success, "OnLevelSucces", "You win!"},
               {Tessel::GoalStatus::Fail, "OnLevelFail", "You fail!"}};
  for (const auto& c : cases) {
    Journal().clear();
    log->Clear();
    // This destroys the previous goal while the level still points to it, so no frame may run
    // before the new pointer is assigned below.
    goal = std::make_unique<ScriptedGoal>();
    goal->turnAfter = 2;
    goal->turnTo = c.status;
    level->goal = goal.get();
    StepFrames(5);
    EXPECT_EQ(Journal(), (V{c.reaction}));
    EXPECT_EQ(Logged(c.line), 1);
    // Of the five frames only the first two evaluate: the second decides the goal and the level
    // then leaves it alone. The second row reuses the same level, so a fresh goal is enough to
    // start evaluation again.
    EXPECT_EQ(goal->evaluations, 2);
  }
}

TEST_F(LevelFrameHook, InitInitialisesTheGoal) {
  // Frames alone do not initialise a goal: the pause test above steps twelve of them and its
  // journal stays empty.
  level->Init();
  EXPECT_EQ(Journal(), (V{"goal:Init"}));
}

}  // namespace

PAWTRAIL_REFLECT(FakeGameState, "Tests.FakeGameState") { t.Base<Tessel::GameSystemBase>(); }
PAWTRAIL_REFLECT(ScriptedGoal, "Tests.ScriptedGoal") { t.Base<Tessel::Goal>(); }
PAWTRAIL_REFLECT(RecordingLevel, "Tests.RecordingLevel") { t.Base<Tessel::Level>(); }
