// Object pools: reuse in turn, growth, status lines through the real loop, and the warnings.
#include <gtest/gtest.h>

#include "framework/core/object_pool.hpp"
#include "framework/core/pool_system.hpp"
#include "tests/framework/content_folder_fixture.hpp"

using framework_testing::ContentFolderTest;
using Tessel::PoolSystem;

// Checks object pools through the pool system in a running engine, and one pool of plain ints on
// its own. The fixture writes two templates into the content folder, loads them, and steps a frame
// so that the locator is ready before a test body runs. The tests spawn and release copies, then
// read counts, active state and log messages. Status lines are written during a frame, so a test
// has to step before it looks for them.
class Pools : public ContentFolderTest {
 protected:
  void SetUp() override {
    ContentFolderTest::SetUp();
    WriteContent("Resources/Crate.json", R"({"name": "Crate"})");
    // Inactive in the template, unlike the crate, so that the tests can tell whether a copy keeps
    // the state of its template or is switched on.
    WriteContent("Resources/Barrel.json", R"({"name": "Barrel", "active": false})");
    pools = Tessel::ServiceLocator::AddSystem<PoolSystem>();
    crate = engine->Content().LoadTemplate("Crate");
    barrel = engine->Content().LoadTemplate("Barrel");
    // A fatal failure here skips the test body, which would otherwise dereference a null template.
    ASSERT_TRUE(crate && barrel);
    StepFrames(1);  // the locator's ready frame
  }
  std::vector<std::string> StatusLines() const {
    std::vector<std::string> out;
    // rfind from position 0 can match only at the start of the text, so this is a prefix test that
    // drops other info messages.
    for (const auto& m : log->Messages(engine::LogLevel::Info))
      if (m.rfind("Object Pool for Prefab: ", 0) == 0) out.push_back(m);
    return out;
  }
  PoolSystem* pools = nullptr;
  engine::SceneObject* crate = nullptr;
  engine::SceneObject* barrel = nullptr;
};

TEST_F(Pools, SpawnGrowsThePoolAndReusesFreedCopiesInTurn) {
  engine::SceneObject* first = pools->Spawn(*crate, {1, 2, 3}, engine::Quat::Euler(0, 90, 0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(pools->GetPool(*crate)->Count(), 1);
  EXPECT_TRUE(first->ActiveInHierarchy());
  EXPECT_EQ(first->transform().Position(), (engine::Vec3{1, 2, 3}));

  engine::SceneObject* second = pools->Spawn(*crate);
  EXPECT_NE(second, first);
  EXPECT_EQ(pools->GetPool(*crate)->Count(), 2);
  EXPECT_EQ(pools->GetPool(*crate)->CountUsedItems(), 2);
  EXPECT_EQ(second->transform().Position(), (engine::Vec3{0, 0, 0}));

  pools->Release(first);
  pools->Release(second);
  EXPECT_FALSE(first->ActiveInHierarchy());
  EXPECT_EQ(pools->GetPool(*crate)->CountUsedItems(), 0);
  // The search starts after the copy it handed out last (the first one), so the second comes next.
  EXPECT_EQ(pools->Spawn(*crate), second);
  // The search wraps: after the second copy it comes round to the first again.
  EXPECT_EQ(pools->Spawn(*crate), first);
  EXPECT_EQ(pools->GetPool(*crate)->Count(), 2) << "nothing new while copies are free";
}

TEST_F(Pools, WarmedCopiesKeepTheTemplatesActiveStateAndGoUnderTheRoot) {
  engine::SceneObject* holder = MakeObject("Pooled");
  pools->root = holder;
  pools->WarmPool(*barrel, 3);
  pools->WarmPool(*crate, 1);
  // Three barrels and one crate, in the order they were warmed, so index 3 below is the crate.
  EXPECT_EQ(holder->transform().ChildCount(), 4);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(holder->transform().GetChild(i)->sceneObject().ActiveSelf());
  EXPECT_TRUE(holder->transform().GetChild(3)->sceneObject().ActiveSelf());

  engine::SceneObject* spawned = pools->Spawn(*barrel);
  // Spawning activates the copy even though its template, and so the warmed copy, is inactive.
  EXPECT_TRUE(spawned->ActiveInHierarchy());
  EXPECT_EQ(spawned->Parent(), holder);

  try {
    pools->WarmPool(*barrel, 2);
    ADD_FAILURE() << "a second pool for one template";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Pool for prefab Barrel has already been created");
  }
  // The refused call must leave the first pool as it was: still 3 copies, not 2 or 5.
  EXPECT_EQ(pools->GetPool(*barrel)->Count(), 3);
}

TEST_F(Pools, StatusIsWrittenOnceAfterAChangeOneLinePerTemplate) {
  pools->logStatus = true;
  pools->WarmPool(*barrel, 2);
  pools->Spawn(*crate);
  EXPECT_TRUE(StatusLines().empty()) << "written from the next frame update";
  StepFrames(1);
  EXPECT_EQ(StatusLines(), (std::vector<std::string>{"Object Pool for Prefab: Barrel In Use: 0 Total 2",
                                                     "Object Pool for Prefab: Crate In Use: 1 Total 1"}));
  StepFrames(3);
  EXPECT_EQ(StatusLines().size(), 2u) << "nothing further while nothing changes";

  pools->logStatus = false;
  pools->Spawn(*barrel);
  StepFrames(1);
  EXPECT_EQ(StatusLines().size(), 2u);
}

TEST_F(Pools, ReleasingAnObjectNoPoolKnowsDeactivatesItAndWarns) {
  engine::SceneObject* stray = MakeObject("Stray");
  pools->Release(stray);
  EXPECT_FALSE(stray->ActiveSelf());
  EXPECT_EQ(log->Messages(engine::LogLevel::Warning), (std::vector<std::string>{"No pool contains the object: Stray"}));
}

TEST_F(Pools, ACopyDestroyedBehindThePoolsBackIsReplaced) {
  engine::SceneObject* first = pools->Spawn(*crate);
  pools->Release(first);
  // The copy was free when it was destroyed, so the pool meets a dead entry on its next search. It
  // must log one error and still hand out a live copy.
  engine->DestroyImmediate(first);
  engine::SceneObject* next = pools->Spawn(*crate);
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->ActiveInHierarchy());
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);
}

TEST(ObjectPool, ReleasingAnItemItDoesNotHoldWarnsAndChangesNothing) {
  engine::LogCapture log;
  int made = 0;
  Tessel::ObjectPool<int> pool([&made] { return ++made; }, 2);
  EXPECT_EQ(pool.Count(), 2);
  // The factory returned 1 and 2 for indexes 0 and 1. Starting after index 0, the first free item
  // is the 2.
  EXPECT_EQ(pool.GetItem(), 2) << "the cyclic search starts after index 0";
  pool.ReleaseItem(7);
  EXPECT_EQ(log.Messages(engine::LogLevel::Warning),
            (std::vector<std::string>{"This object pool does not contain the item provided: 7"}));
  EXPECT_EQ(pool.CountUsedItems(), 1);
  // An item may also arrive wrapped in std::any; the 2 inside matches the item in use, so the
  // count falls from 1 to 0.
  pool.ReleaseItem(std::any(2));
  EXPECT_EQ(pool.CountUsedItems(), 0);
}
