// The scene loader: level number to scene for the three loop types, the bag passes, and the
// notifications of a load and an unload through the real scene loading.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "engine/core/content.hpp"
#include "engine/core/random.hpp"
#include "framework/levels/scene_level_loader_system.hpp"
#include "tests/framework/core/framework_fixture.hpp"
#include "tests/support/test_content_folder.hpp"

using framework_testing::Journal;
using Tessel::LoopType;
using Tessel::SceneField;
using Tessel::SceneLevelLoaderSystem;
using V = std::vector<std::string>;

namespace {

class SceneLoader : public framework_testing::FrameworkTest {
 protected:
  engine::EngineOptions Options() override {
    content.emplace("scene-levels");
    content->TakeFromProject("ProjectSettings.json");
    // Each scene has one root named after it and tagged "Level", such as LevelARoot, so
    // LevelRootName can tell which scene is loaded.
    for (const std::string name : {"LevelA", "LevelB", "LevelC", "LevelD", "LevelE"})
      content->Write("scenes/" + name + ".json", R"({"objects": [{"name": ")" + name + R"(Root", "tag": "Level"}]})");
    return content->Options();
  }
  void SetUp() override {
    FrameworkTest::SetUp();
    loader = locator->AddSystem<SceneLevelLoaderSystem>();
    loader->OnLevelLoading.Add([] { Journal().push_back(Stamp("OnLevelLoading")); });
    loader->OnLevelUnloaded.Add([] { Journal().push_back(Stamp("OnLevelUnloaded")); });
    loader->OnLevelInstantiated.Add([] { Journal().push_back(Stamp("OnLevelInstantiated")); });
    loader->OnLevelLoaded.Add([] { Journal().push_back(Stamp("OnLevelLoaded")); });
  }
  void TearDown() override {
    // The base is torn down before the content folder is released, because the engine was set up
    // with that folder's options.
    FrameworkTest::TearDown();
    content.reset();
  }
  static std::string Stamp(const std::string& what) { return std::to_string(engine::Time::FrameCount()) + " " + what; }
  // count may be at most 5, the number of names. Clearing the list invalidates every SceneField
  // pointer GetLevel returned before.
  void UseScenes(int count, LoopType loop) {
    loader->scenes.clear();
    const char* names[] = {"LevelA", "LevelB", "LevelC", "LevelD", "LevelE"};
    for (int i = 0; i < count; ++i) loader->scenes.emplace_back(std::string("scenes/") + names[i] + ".json", "");
    loader->loopType = loop;
  }
  // The scene index a level number resolves to, -1 for none.
  int IndexOf(int levelNumber) const {
    const SceneField* s = loader->GetLevel(levelNumber);
    // GetLevel returns a pointer to an element of loader->scenes, so its distance from the start
    // of the vector is the index. This would not work with a pointer to a copy.
    return s ? static_cast<int>(s - loader->scenes.data()) : -1;
  }
  std::string LevelRootName() const {
    engine::SceneObject* root = engine->FindWithTag("Level");
    return root ? root->Name() : "none";
  }

  std::optional<testing_support::TestContentFolder> content;
  SceneLevelLoaderSystem* loader = nullptr;
};

TEST_F(SceneLoader, LevelNumbersMapOntoScenesByLoopType) {
  // LOOP takes the remainder: level 9 of 4 scenes is index 1, and level 4 is index 0. NONE accepts
  // only numbers that are indices. An empty list resolves to nothing, also in the looping modes,
  // where a remainder by zero has to be avoided.
  const struct {
    LoopType loop;
    int scenes, levelNumber, index;
  } cases[] = {
      {LoopType::NONE, 3, 0, 0},  {LoopType::NONE, 3, 2, 2},    {LoopType::NONE, 3, 3, -1},
      {LoopType::NONE, 3, -1, -1}, {LoopType::LOOP, 4, 9, 1},   {LoopType::LOOP, 4, 3, 3},
      {LoopType::LOOP, 4, 4, 0},   {LoopType::LOOP, 0, 2, -1},  {LoopType::LOOP_BAGS, 5, 3, 3},
      {LoopType::LOOP_BAGS, 0, 0, -1}, {static_cast<LoopType>(7), 3, 0, -1},
  };
  int notFound = 0;
  for (const auto& c : cases) {
    UseScenes(c.scenes, c.loop);
    EXPECT_EQ(IndexOf(c.levelNumber), c.index) << "loop " << static_cast<int>(c.loop) << ", " << c.scenes
                                               << " scenes, level " << c.levelNumber;
    // Four cases are expected to log the message. The unknown loop type 7 also finds no scene but
    // does not report it this way, so it is left out of the count.
    if (c.index < 0 && static_cast<int>(c.loop) <= 2) ++notFound;
  }
  EXPECT_EQ(LogCount("Level not found"), notFound);
}

TEST_F(SceneLoader, LevelCountByLoopType) {
  // The looping modes never run out, so they report the largest 32-bit int; an unknown loop type
  // has no levels.
  const struct {
    LoopType loop;
    int count;
  } cases[] = {{LoopType::NONE, 3}, {LoopType::LOOP, 2147483647}, {LoopType::LOOP_BAGS, 2147483647},
               {static_cast<LoopType>(9), 0}};
  for (const auto& c : cases) {
    UseScenes(3, c.loop);
    EXPECT_EQ(loader->LevelCount(), c.count) << static_cast<int>(c.loop);
  }
}

TEST_F(SceneLoader, EveryBagPassPlaysEachSceneOnceInAnOrderFixedByThePass) {
  UseScenes(5, LoopType::LOOP_BAGS);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(IndexOf(i), i) << "the first pass is in authored order";
  std::set<std::vector<int>> orders;
  // Pass p covers the level numbers 5p to 5p + 4: pass 1 is 5 to 9, and pass 7 is 35 to 39.
  for (int pass = 1; pass < 8; ++pass) {
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) order.push_back(IndexOf(pass * 5 + i));
    // Five draws with five different values mean that no scene was repeated within the pass.
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 5u) << "pass " << pass;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(IndexOf(pass * 5 + i), order[i]) << "asked again";
    orders.insert(order);
  }
  // Only one difference is required, because two shuffled passes may happen to have the same
  // order.
  EXPECT_GT(orders.size(), 1u) << "passes are shuffled, not repeated";
  // Its own generator: what the shared one draws meanwhile changes nothing.
  const int before = IndexOf(37);
  // Reseeds the shared generator and draws from it between two queries for level 37, the third of
  // pass 7. The order must depend on the pass alone.
  engine::Random::InitState(1234);
  engine::Random::Range(0, 100);
  EXPECT_EQ(IndexOf(37), before);
}

TEST_F(SceneLoader, ALoadRaisesLoadingAtOnceAndLoadedTwoFramesAfterTheSceneWasRequested) {
  UseScenes(2, LoopType::NONE);
  StepFrames(1);
  loader->Load(0);
  EXPECT_TRUE(loader->IsLoading());
  // Checked before any further frame is stepped, so the notification must come from within Load
  // itself.
  EXPECT_EQ(Journal(), (V{"1 OnLevelLoading"}));
  StepFrames(3);
  EXPECT_EQ(Journal(), (V{"1 OnLevelLoading", "3 OnLevelLoaded"})) << "nothing was unloaded, nothing instantiated";
  EXPECT_FALSE(loader->IsLoading());
  EXPECT_EQ(loader->LoadedLevel(), "LevelA");
  EXPECT_EQ(LevelRootName(), "LevelARoot");

  Journal().clear();
  // LevelA goes at the end of frame 5, the routine goes on in 6 and asks for LevelB there.
  loader->Load(1);
  StepFrames(4);
  // Replacing a level takes four frames, 4 to 8, where the first load took two, 1 to 3. The extra
  // two go to removing LevelA before LevelB is requested.
  EXPECT_EQ(Journal(), (V{"4 OnLevelLoading", "7 OnLevelUnloaded", "8 OnLevelLoaded"}));
  EXPECT_EQ(engine->GetSceneByName("LevelA"), nullptr);
  EXPECT_EQ(LevelRootName(), "LevelBRoot");
}

TEST_F(SceneLoader, UnloadRemovesTheLevelSceneAndWithNothingLoadedRaisesNothing) {
  UseScenes(2, LoopType::NONE);
  // With no level loaded this must do nothing, neither now nor in the frames after.
  loader->UnloadCurrent();
  StepFrames(3);
  EXPECT_TRUE(Journal().empty());

  // Called in frame 3 and finished by frame 6, so the unload below starts there and its
  // notification follows in frame 9.
  loader->Load(1);
  StepFrames(3);
  Journal().clear();
  loader->UnloadCurrent();
  EXPECT_TRUE(loader->IsUnloading());
  StepFrames(3);  // removed at the end of frame 7, the routine goes on in 8
  EXPECT_EQ(Journal(), (V{"9 OnLevelUnloaded"})) << "no OnLevelLoading for an unload";
  EXPECT_FALSE(loader->IsUnloading());
  EXPECT_EQ(loader->LoadedLevel(), "");
  EXPECT_EQ(engine->GetSceneByName("LevelB"), nullptr);
}

TEST_F(SceneLoader, ALevelNumberPastTheEndKeepsTheCurrentLevel) {
  UseScenes(1, LoopType::NONE);
  loader->Load(0);
  StepFrames(3);
  Journal().clear();
  // With one scene and no looping, 1 is already past the end. The number has to be resolved before
  // anything is unloaded, or the player would be left without a level.
  loader->Load(1);
  StepFrames(3);
  // Not even OnLevelLoading is raised, so listeners do not learn of a load that will not happen.
  EXPECT_TRUE(Journal().empty());
  EXPECT_EQ(LogCount("Level not found"), 1);
  EXPECT_EQ(loader->LoadedLevel(), "LevelA");
  EXPECT_EQ(LevelRootName(), "LevelARoot");
}

}  // namespace
