// Start-up: the real start-up and game scene files through the real loop, and App's edge cases.
#include <gtest/gtest.h>

#include "framework/core/app.hpp"
#include "framework/core/messenger_system.hpp"
#include "framework/core/pool_system.hpp"
#include "framework/core/update_system.hpp"
#include "framework/data/resources_system.hpp"
#include "framework/data/save_load_system.hpp"
#include "framework/levels/level_loader_system.hpp"
#include "framework/levels/prefab_level_loader_system.hpp"
#include "tests/framework/core/framework_fixture.hpp"

using framework_testing::Journal;
using Tessel::App;
using Tessel::ServiceLocator;
using testing_support::EngineTest;
using V = std::vector<std::string>;

namespace app_test {

// A system whose readiness the test controls. It writes the frame number into the journal with
// each announcement, so one comparison checks both how often and when it was told.
class Announced : public Tessel::System {
 public:
  bool ready = true;
  bool IsReady() const override { return ready; }
  void OnGameLoaded() override { Journal().push_back("GameLoaded@" + std::to_string(engine::Time::FrameCount())); }
};

// Picks the announcement lines out of the info log in the order they were written, so comparing
// the result also checks the order of the systems. The rfind from position 0 is a test for the
// prefix.
std::vector<std::string> Announcements(const engine::LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& m : log.Messages(engine::LogLevel::Info))
    if (m.rfind("[Core] OnGameLoaded reached ", 0) == 0) out.push_back(m);
  return out;
}

}  // namespace app_test

using namespace app_test;

class Startup : public EngineTest {};

TEST_F(Startup, StartupSceneLoadsTheGameSceneBesideItAndAnnouncesItOneFrameLater) {
  ASSERT_NE(engine->LoadSceneNow("Startup"), nullptr);
  // Fetched after the scene has loaded, so that the locator authored in it is the one found.
  auto* locator = ServiceLocator::Instance();
  EXPECT_EQ(locator->sceneObject().Name(), "ServiceLocator") << "the authored locator, not a fresh one";
  ASSERT_NE(ServiceLocator::GetSystem<Tessel::UpdateSystem>(), nullptr);
  ASSERT_NE(ServiceLocator::GetSystem<Tessel::MessengerSystem>(), nullptr);
  ASSERT_NE(ServiceLocator::GetSystem<Tessel::PoolSystem>(), nullptr);
  ASSERT_NE(ServiceLocator::GetSystem<Brindle::SaveLoadSystem>(), nullptr);
  ASSERT_NE(ServiceLocator::GetSystem<Tessel::ResourcesSystem>(), nullptr);
  EXPECT_NE(ServiceLocator::GetSystem<Tessel::ResourcesSystem>()->dataBase.Get(), nullptr);
  ASSERT_NE(ServiceLocator::GetSystem<Tessel::LevelLoaderSystem>(), nullptr);
  // Asking by the base type must lead to the prefab loader, although LevelLoaderSystem is
  // registered too and found under its own type above.
  EXPECT_NE(dynamic_cast<Tessel::PrefabLevelLoaderSystem*>(ServiceLocator::GetSystem<Tessel::LevelLoaderSystemBase>()),
            nullptr)
      << "the level file loader is no LevelLoaderSystemBase";

  StepFrames(1);  // the locator turns ready; App asks for the game scene, which arrives at the end of the frame
  EXPECT_TRUE(locator->Isready());
  ASSERT_NE(engine->GetSceneByName("Game"), nullptr);
  // The scene has arrived, but the announcement must wait for the next frame.
  EXPECT_TRUE(Announcements(*log).empty());

  StepFrames(1);
  EXPECT_EQ(engine->ActiveScene(), engine->GetSceneByName("Game"));
  EXPECT_EQ(engine->SceneCount(), 2) << "the start-up scene stays loaded";
  // Compared whole and in order: a system added to start-up, removed or moved needs the same
  // change here.
  const V announced{"[Core] OnGameLoaded reached UpdateSystem",
                    "[Core] OnGameLoaded reached MessengerSystem",
                    "[Core] OnGameLoaded reached PoolSystem",
                    "[Core] OnGameLoaded reached ResourcesSystem",
                    "[Core] OnGameLoaded reached AnalyticsSystem",
                    "[Core] OnGameLoaded reached GameSettingsSystem",
                    "[Core] OnGameLoaded reached PlayerDataSystem",
                    "[Core] OnGameLoaded reached LinearProgressionSystem",
                    "[Core] OnGameLoaded reached SaveLoadSystem",
                    "[Core] OnGameLoaded reached UserSettings",
                    "[Core] OnGameLoaded reached UISystem",
                    "[Core] OnGameLoaded reached TrailLevelLoaderSystem",
                    "[Core] OnGameLoaded reached LevelLoaderSystem",
                    "[Core] OnGameLoaded reached GameSystem",
                    "[Core] OnGameLoaded reached GameAudio"};
  EXPECT_EQ(Announcements(*log), announced);

  // More frames with the game scene open must not trigger a second round.
  StepFrames(5);
  EXPECT_EQ(Announcements(*log), announced) << "announced once";
  EXPECT_EQ(log->Count(engine::LogLevel::Error) + log->Count(engine::LogLevel::Warning), 0);
}

TEST_F(Startup, GameSceneAlreadyOpenIsAnnouncedWithoutWaiting) {
  ASSERT_NE(engine->LoadSceneNow("Startup"), nullptr);
  // Opened before the first frame, so App has nothing to load and announces in the very frame the
  // locator turns ready, where the test above needs two.
  ASSERT_NE(engine->LoadSceneNow("Game"), nullptr);
  StepFrames(1);
  // One line for each registered system, whatever their number.
  EXPECT_EQ(Announcements(*log).size(), ServiceLocator::Instance()->Systems().size());
  EXPECT_EQ(engine->ActiveScene(), engine->GetSceneByName("Game"));
  EXPECT_EQ(engine->SceneCount(), 2) << "no second copy of the game scene";
}

class AppByCode : public framework_testing::FrameworkTest {
 protected:
  // Builds an App without the start-up scene. The scene name is set only after the component has
  // been added, so call this before stepping the frame in which App reads it.
  App* MakeApp(const std::string& storedSceneName) {
    App* app = MakeObject("App")->AddComponent<App>();
    app->initialScene = Tessel::SceneField(storedSceneName, "");
    return app;
  }
};

TEST_F(AppByCode, WaitsForTheLocatorAndStartsExactlyOnce) {
  auto* system = ServiceLocator::AddSystem<Announced>();
  // Set before any frame is stepped, or the locator could turn ready in the first one.
  system->ready = false;
  MakeApp("scenes/Game.json");
  StepFrames(3);
  EXPECT_EQ(engine->GetSceneByName("Game"), nullptr) << "nothing is loaded before the locator is ready";
  system->ready = true;
  StepFrames(5);  // frame 4: ready, load requested; frame 5: announced
  // Three frames of waiting, one for the request and one for the announcement make frame 5. The
  // run goes on to frame 8, so a repeated announcement would show up as a second entry.
  EXPECT_EQ(Journal(), (V{"GameLoaded@5"}));
  // The scene the test began in and the game scene, which was added beside it.
  EXPECT_EQ(engine->SceneCount(), 2);
  EXPECT_FALSE(ServiceLocator::Instance()->GameFailed());
}

TEST_F(AppByCode, WithNoSystemsTheGameIsAnnouncedToNobody) {
  // A bare scene name works as well as the stored path used above.
  MakeApp("Game");
  StepFrames(3);
  // The scene is loaded and made active even though no system is there to hear of it.
  EXPECT_TRUE(log->Contains("[Core] Game scene Game loaded and active"));
  EXPECT_TRUE(Announcements(*log).empty());
}

TEST_F(AppByCode, AMissingInitialSceneIsAnErrorAndNotAnnounced) {
  // Ready from the start, so only the missing scene can hold the announcement back.
  ServiceLocator::AddSystem<Announced>();
  MakeApp("scenes/Nowhere.json");
  StepFrames(3);
  EXPECT_TRUE(Journal().empty());
  // The message gives the name without folder and extension, as SceneNameOf returns it.
  EXPECT_TRUE(log->Contains("[Core] Initial scene Nowhere is not loaded; the game is not announced"));
  EXPECT_TRUE(ServiceLocator::Instance()->GameFailed()) << "the run learns that no game will come";
}

TEST(AppSceneName, StoredNamesLoseTheirFoldersAndExtension) {
  // Everything up to the last slash or backslash goes, then only the last extension:
  // "scenes/Game.backup.json" keeps "Game.backup". The extension need not be .json, and a plain
  // "Game" comes back unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"scenes/Game.json", "Game"}, {"content/scenes/Level 1.scene", "Level 1"}, {"Game", "Game"},
      {"a\\b\\Yard.json", "Yard"},  {"scenes/Game.backup.json", "Game.backup"}, {"", ""},
  };
  for (auto [stored, name] : cases) EXPECT_EQ(App::SceneNameOf(stored), name) << stored;
}
