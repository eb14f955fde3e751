// The game's level loader through the real start-up and game scenes and the real level
// templates: the notifications of a first load and of a reload, frame by frame, the template
// choice, and an empty template list.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/content.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/data/linear_progression_system.hpp"
#include "engine/ui/image.hpp"
#include "framework/ui/ui_root.hpp"
#include "framework/ui/ui_system.hpp"
#include "game/rules/game_system.hpp"
#include "game/rules/level_generator.hpp"
#include "game/rules/trail_level_loader_system.hpp"
#include "tests/framework/levels/loader_notes.hpp"
#include "tests/support/engine_fixture.hpp"

using V = std::vector<std::string>;

namespace {

class TrailLoader : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(engine->LoadSceneNow("Startup"), nullptr);
    StepFrames(2);  // the game scene is in and announced
    loader = Tessel::ServiceLocator::GetSystem<TrailLevelLoaderSystem>();
    ASSERT_NE(loader, nullptr);
    ASSERT_EQ(Tessel::ServiceLocator::GetSystem<Tessel::LevelLoaderSystemBase>(), loader) << "the game's loader";
    ui = Tessel::ServiceLocator::GetSystem<Tessel::UISystem>();
    notes.emplace(*loader, [this](const std::string& what) {
      Note(what);
      if (what != "OnLevelInstantiated") return;
      // The course is there when the level is announced, and it is the only level.
      levelRoots = static_cast<int>(engine->FindAllWithTag("Level").size());
      auto* root = engine->FindWithTag("Level");
      auto* generator = root ? root->GetComponentInChildren<LevelGenerator>() : nullptr;
      sections = generator ? static_cast<int>(generator->PlacedSections().size()) : 0;
    });
  }
  void TearDown() override {
    notes.reset();
    EngineTest::TearDown();
  }
  int Frame() const { return static_cast<int>(engine::Time::FrameCount()); }
  void Note(const std::string& text) { journal.push_back("F+" + std::to_string(Frame() - first) + " " + text); }
  bool Covered() const {
    engine::Image* fade = ui->Root()->FadeImage();
    return fade->sceneObject().ActiveInHierarchy() && fade->GetColor().a > 0.99f;
  }
  // Loads `level` at frame F and replays 40 frames, noting when the screen turns fully covered.
  void LoadAndReplay(int level) {
    journal.clear();
    first = Frame() + 1;  // the first frame after the call
    loader->Load(level);
    bool wasCovered = false;
    for (int i = 0; i < 40; ++i) {
      StepFrames(1);
      if (Covered() != wasCovered) Note(Covered() ? "covered" : "uncovering");
      wasCovered = Covered();
    }
  }

  TrailLevelLoaderSystem* loader = nullptr;
  Tessel::UISystem* ui = nullptr;
  std::optional<level_testing::LoaderNotes> notes;
  V journal;
  int first = 0;
  int levelRoots = -1;
  int sections = -1;
};

// The fade of 0.25 s at 1/60 s frames takes 15 frames each way (F+0 is the first frame after Load).
const V kTimeline{
    "F+13 covered",  // the fade image is opaque; once the fade out completes, UnloadCurrentLevel waits a frame
    "F+15 OnLevelLoading",
    "F+16 OnLevelUnloaded",
    "F+16 OnLevelInstantiated",
    "F+17 uncovering",
    "F+32 OnLevelLoaded",
};

TEST_F(TrailLoader, AFirstLoadFadesOutBuildsTheCourseAndRaisesAllFourNotifications) {
  auto* game = Tessel::ServiceLocator::GetSystem<GameSystem>();
  LoadAndReplay(0);
  EXPECT_EQ(journal, kTimeline);
  EXPECT_EQ(levelRoots, 1);
  EXPECT_GE(sections, 3) << "start, sections and end are in place before OnLevelInstantiated";
  EXPECT_EQ(loader->CurrentLevel()->Name(), "Level1(Clone)");
  EXPECT_EQ(game->GameState(), GameSystem::State::Game) << "the game system started the level";
  EXPECT_EQ(&game->GetLevelRoot()->sceneObject(), loader->CurrentLevel());
  EXPECT_EQ(log->Count(engine::LogLevel::Error) + log->Count(engine::LogLevel::Warning), 0);
}

TEST_F(TrailLoader, AReloadRemovesTheOldLevelBeforeTheNewOneIsAnnounced) {
  LoadAndReplay(0);
  engine::Ref<engine::SceneObject> old = loader->CurrentLevel();
  auto course = [&] {
    V names;
    for (const LevelSection* s : engine->FindWithTag("Level")->GetComponent<LevelGenerator>()->PlacedSections())
      names.push_back(s->sceneObject().TemplatePath());
    return names;
  }();
  bool oldGoneAtInstantiate = false;
  const auto check = loader->OnLevelInstantiated.Add([&] { oldGoneAtInstantiate = !old; });
  LoadAndReplay(0);
  EXPECT_EQ(journal, kTimeline);
  loader->OnLevelInstantiated.Remove(check);
  EXPECT_TRUE(oldGoneAtInstantiate);
  EXPECT_EQ(levelRoots, 1) << "exactly one level root";
  EXPECT_EQ(engine->FindAllWithTag("Level").size(), 1u);
  V again;
  for (const LevelSection* s : engine->FindWithTag("Level")->GetComponent<LevelGenerator>()->PlacedSections())
    again.push_back(s->sceneObject().TemplatePath());
  EXPECT_EQ(again, course) << "the same level number, the same course";
}

TEST_F(TrailLoader, TheLevelNumberPicksATemplateModuloTheListAndNegativeOnesStayInside) {
  const engine::TypeInfo* info = engine::TypeRegistry::Of<TrailLevelLoaderSystem>();
  const auto& list = *static_cast<const std::vector<engine::Ref<engine::SceneObject>>*>(
      info->FindField("_predefinedLevelPrefabs")->address(loader));
  const int count = static_cast<int>(list.size());
  ASSERT_GE(count, 3);
  EXPECT_EQ(loader->TemplateIndexFor(count + 1), 1);
  EXPECT_EQ(loader->TemplateIndexFor(-1), count - 1);
  // The progression's level seeds the course; the loader's number picks the template.
  Tessel::ServiceLocator::GetSystem<Tessel::LinearProgressionSystem>()->SetCurrentLevel(count + 1);
  LoadAndReplay(count + 1);
  EXPECT_EQ(loader->CurrentLevel()->Name(), list[1]->Name() + "(Clone)");
  LoadAndReplay(-1);
  EXPECT_EQ(loader->CurrentLevel()->Name(), list[static_cast<size_t>(count - 1)]->Name() + "(Clone)");
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

TEST_F(TrailLoader, AnEmptyTemplateListIsOneContentErrorAndTheScreenStaysUncovered) {
  const engine::TypeInfo* info = engine::TypeRegistry::Of<TrailLevelLoaderSystem>();
  engine::JsonReadContext ctx;
  info->FindField("_predefinedLevelPrefabs")->read(loader, engine::Json::array(), ctx);
  LoadAndReplay(0);
  EXPECT_TRUE(journal.empty()) << "nothing raised, nothing covered";
  ASSERT_EQ(log->Count(engine::LogLevel::Error), 1);
  EXPECT_EQ(log->Messages(engine::LogLevel::Error)[0],
            "scenes/Startup.json: TrailLevelLoaderSystem._predefinedLevelPrefabs: the list is empty, so there is no "
            "level to load");
  StepFrames(5);
  EXPECT_TRUE(engine->FindAllWithTag("Level").empty());
}

}  // namespace
