// The game system's pause flag and state notifications, and how it follows a real level load;
// the tuning asset in content.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/content.hpp"
#include "engine/input/input_module.hpp"
#include "engine/render/camera.hpp"
#include "framework/data/game_settings_system.hpp"
#include "framework/data/player_data_system.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/levels/level.hpp"
#include "game/rules/trail_level_loader_system.hpp"
#include "game/rules/game_data.hpp"
#include "game/rules/game_settings.hpp"
#include "game/rules/game_system.hpp"
#include "tests/support/engine_fixture.hpp"

#include "engine/reflect/type_builder.hpp"

using V = std::vector<std::string>;

namespace game_system_test {

// One journal for the whole process, since it is a function-local static: ProbeLevel and the
// listeners write to it without knowing the fixture. Entries would carry over from test to test if
// the fixture did not clear it.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// The Level component of the test level templates (content/Resources/Levels/Test).
class ProbeLevel : public Tessel::Level {
 public:
  // Journals before handing on to the base, so the entry marks the moment the level's
  // initialisation begins relative to the loader's notifications.
  void Init() override {
    Journal().push_back("Level.Init");
    Level::Init();
  }
  void End() override {}
  void OnLevelSucces() override {}
  void OnLevelFail() override {}
};

}  // namespace game_system_test

using namespace game_system_test;

PAWTRAIL_REFLECT(ProbeLevel, "Tests.ProbeLevel") { t.Base<Tessel::Level>(); }

namespace {

const char* StateName(GameSystem::State s) {
  switch (s) {
    case GameSystem::State::MainMenu: return "MainMenu";
    case GameSystem::State::Game: return "Game";
    case GameSystem::State::Loading: return "Loading";
  }
  // Reached only by a value outside the three enumerators. The switch has no default, so a
  // compiler that checks enum switches can point out a newly added state here.
  return "?";
}

class GameSystemTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Journal().clear();
    // Startup is the scene asked for, yet the camera test finds the main camera in a scene called
    // Game, so that one must be there by the end of these two frames.
    ASSERT_NE(engine->LoadSceneNow("Startup"), nullptr);
    StepFrames(2);
    game = Tessel::ServiceLocator::GetSystem<GameSystem>();
    loader = Tessel::ServiceLocator::GetSystem<TrailLevelLoaderSystem>();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(loader, nullptr);
    game->OnGamePaused.Add([] { Journal().push_back("OnGamePaused"); });
    game->OnGameResumed.Add([] { Journal().push_back("OnGameResumed"); });
    // Reads GameState() while the notification is running. The "was" part therefore shows what is
    // stored at that moment, which is how a test can tell whether listeners run before or after
    // the new value is written.
    game->OnChangeState.Add([this](GameSystem::State s) {
      Journal().push_back(std::string("OnChangeState ") + StateName(s) + " (was " + StateName(game->GameState()) + ")");
    });
  }
  void TearDown() override {
    // The engine goes down first and the journal is cleared afterwards, so entries written during
    // the shutdown do not reach the next test.
    EngineTest::TearDown();
    Journal().clear();
  }
  // Replaces the loader's authored level list by writing its fields through reflection, the way
  // content is read, so the loader needs no setter for tests. Call it before the first Load of a
  // test.
  void PointLoaderAtTestLevels() {
    const engine::TypeInfo* info = engine::TypeRegistry::Find(typeid(*loader));
    engine::JsonReadContext ctx;
    // Turns a reference such as {"template": "Levels/Test/Level1"} into the loaded template. The
    // reader itself does not know where templates come from.
    ctx.resolveRef = [this](const engine::Json& v, const engine::TypeInfo*, const std::string&) -> engine::Object* {
      return engine->Content().LoadTemplate(v.at("template").get<std::string>());
    };
    const engine::Json levels = engine::Json::array({{{"template", "Levels/Test/Level1"}},
                                                     {{"template", "Levels/Test/Level2"}},
                                                     {{"template", "Levels/Test/Level3"}}});
    // With a fade of 0 the transition takes no playing time, so the tests can step a mere six
    // frames for each load.
    for (auto [field, value] : {std::pair<const char*, engine::Json>{"_predefinedLevelPrefabs", levels},
                                {"_transitionMode", "ScreenShot"}, {"_fadeDuration", 0}})
      info->FindField(field)->read(info->FromObject(loader), value, ctx);
    // Does what the reads have put off, while the context and its resolver are still alive.
    ctx.RunDeferred();
  }

  GameSystem* game = nullptr;
  TrailLevelLoaderSystem* loader = nullptr;
};

TEST_F(GameSystemTest, EverySetOfThePauseFlagRaisesItsNotification) {
  EXPECT_FALSE(game->IsPaused());
  // The flag is already false here, yet the call still raises OnGameResumed: the setter does not
  // compare old and new. Four calls give four entries, the repeated true included.
  game->SetIsPaused(false);
  game->SetIsPaused(true);
  game->SetIsPaused(true);
  EXPECT_TRUE(game->IsPaused());
  game->SetIsPaused(false);
  EXPECT_EQ(Journal(), (V{"OnGameResumed", "OnGamePaused", "OnGamePaused", "OnGameResumed"}));
}

TEST_F(GameSystemTest, AStateChangeIsRaisedOnceBeforeTheValueIsStored) {
  EXPECT_EQ(game->GameState(), GameSystem::State::MainMenu);
  // Unlike the pause flag, setting the state it already has is silent. The same holds for the
  // second Game below, so three calls leave a single entry.
  game->SetGameState(GameSystem::State::MainMenu);
  EXPECT_TRUE(Journal().empty());
  game->SetGameState(GameSystem::State::Game);
  game->SetGameState(GameSystem::State::Game);
  EXPECT_EQ(Journal(), (V{"OnChangeState Game (was MainMenu)"}));
  EXPECT_EQ(game->GameState(), GameSystem::State::Game);
}

TEST_F(GameSystemTest, ALoadMakesTheStateLoadingThenGameAndInitialisesTheNewLevel) {
  PointLoaderAtTestLevels();
  EXPECT_EQ(game->GetLevelRoot(), nullptr) << "no level yet";
  // Subscribed after the game system, so these see the state it has just set.
  const auto loading =
      loader->OnLevelLoading.Add([this] { Journal().push_back(std::string("loading: ") + StateName(game->GameState())); });
  const auto unloaded =
      loader->OnLevelUnloaded.Add([this] { Journal().push_back(std::string("unloaded: ") + StateName(game->GameState())); });
  const auto instantiated = loader->OnLevelInstantiated.Add([this] {
    Journal().push_back(std::string("instantiated: ") + StateName(game->GameState()));
  });
  loader->Load(1);
  StepFrames(6);
  // "unloaded" is raised even on this first load, when GetLevelRoot() was still null. Init runs
  // before "instantiated", by which time the state is Game again. The fixture's OnChangeState
  // listener was subscribed all along, so an entry from it would show up here.
  EXPECT_EQ(Journal(), (V{"loading: Loading", "unloaded: Loading", "Level.Init", "instantiated: Game"}))
      << "the loader's notifications set the state without OnChangeState";
  ASSERT_NE(game->GetLevelRoot(), nullptr);
  // The loader counts from 0: Load(1) takes the second entry of the list, whose object is
  // TestLevel2.
  EXPECT_EQ(game->GetLevelRoot()->sceneObject().Name(), "TestLevel2(Clone)");
  EXPECT_EQ(&game->GetLevelRoot()->sceneObject(), loader->CurrentLevel());

  loader->Load(2);
  StepFrames(6);
  EXPECT_EQ(game->GetLevelRoot()->sceneObject().Name(), "TestLevel3(Clone)") << "follows each level";
  EXPECT_EQ(log->Count(engine::LogLevel::Error) + log->Count(engine::LogLevel::Warning), 0);
  loader->OnLevelLoading.Remove(loading);
  loader->OnLevelUnloaded.Remove(unloaded);
  loader->OnLevelInstantiated.Remove(instantiated);
}

TEST_F(GameSystemTest, TheMainCameraIsTakenWhenTheGameHasLoaded) {
  ASSERT_NE(game->MainCamera(), nullptr);
  EXPECT_EQ(game->MainCamera(), engine::Camera::Main());
  EXPECT_EQ(game->MainCamera()->sceneObject().GetScene(), engine->GetSceneByName("Game"));
}

TEST_F(GameSystemTest, KeyRReloadsTheCurrentLevelOnlyWhilePlaying) {
  PointLoaderAtTestLevels();
  loader->Load(0);
  StepFrames(6);
  ASSERT_EQ(game->GameState(), GameSystem::State::Game);
  int loads = 0;
  const auto counter = loader->OnLevelLoading.Add([&] { ++loads; });
  auto* input = engine->GetOrAddModule<engine::InputModule>();
  const struct {
    bool paused;
    // The paused row comes first on purpose. A press that was merely held back during the pause
    // would be counted as an extra load in the second row.
    int loads;
  } cases[] = {{true, 0}, {false, 1}};
  for (const auto& c : cases) {
    loads = 0;
    game->SetIsPaused(c.paused);
    engine::InputEvent press;
    press.key = engine::Key::R;
    // Stamped for the coming frame, with the release one frame after it: at frame 100 the key goes
    // down in 101 and up in 102. Both fall within the six frames stepped below, which also leave
    // time for the reload.
    press.frame = engine::Time::FrameCount() + 1;
    engine::InputEvent release = press;
    release.down = false;
    release.frame = *press.frame + 1;
    input->AddScript({press, release});
    StepFrames(6);
    EXPECT_EQ(loads, c.loads) << "paused " << c.paused;
  }
  EXPECT_EQ(loader->CurrentLevel()->Name(), "TestLevel1(Clone)") << "the progression's level 0 again";
  // The listener holds a reference to the local counter, so it has to go before this function
  // returns.
  loader->OnLevelLoading.Remove(counter);
}

TEST_F(GameSystemTest, GameDataHandsOutTheAuthoredSettingsAndRecord) {
  GameSettings* settings = GameData::Settings();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->Path(), "Data/GameSettings");
  EXPECT_EQ(settings, Tessel::ServiceLocator::GetSystem<Tessel::GameSettingsSystem>()->SettingsBase());
  EXPECT_EQ(GameData::PlayerData(), Tessel::ServiceLocator::GetSystem<Tessel::PlayerDataSystem>()->PlayerDataBase());
  EXPECT_NE(GameData::PlayerData(), nullptr);
}

TEST_F(GameSystemTest, GameDataFetchesAgainOnceTheCachedSettingsAreGone) {
  auto* system = Tessel::ServiceLocator::GetSystem<Tessel::GameSettingsSystem>();
  auto first = std::make_unique<GameSettings>();
  first->dogLifes = 4;
  // GameData keeps what it fetched for as long as that object lives. The system is switched to the
  // second settings below, but the answer stays at 4 lives; only when the first object is
  // destroyed does the next call ask the system again and get 2.
  system->settingsBase = first.get();
  EXPECT_EQ(GameData::Settings(), first.get());
  auto second = std::make_unique<GameSettings>();
  second->dogLifes = 2;
  system->settingsBase = second.get();
  EXPECT_EQ(GameData::Settings()->dogLifes, 4) << "cached";
  first.reset();
  EXPECT_EQ(GameData::Settings(), second.get());
  EXPECT_EQ(GameData::Settings()->dogLifes, 2);

  Tessel::GameSettingsBase notTheGames;
  system->settingsBase = &notTheGames;
  // The cached settings must be gone before the last lookup, or it would return them and never
  // meet the object of the wrong type.
  second.reset();
  EXPECT_EQ(GameData::Settings(), nullptr) << "not a GameSettings";
}

TEST(GameSettingsAsset, TheContentAssetCarriesTheDefaultsOfANewAssetSaveItsTunedValues) {
  engine::Engine engine;
  engine::LogCapture log;
  auto* settings = engine.Content().LoadAsset<GameSettings>("Data/GameSettings");
  ASSERT_NE(settings, nullptr);
  const engine::TypeInfo* info = engine::TypeRegistry::Of<GameSettings>();
  GameSettings fresh;
  engine::Json authored, defaults;
  engine::JsonWriteContext w;
  info->WriteJson(info->FromObject(settings), authored, w);
  // Both objects are written out by the same type info, so the comparison covers the reflected
  // fields without a list here that would have to be kept up to date.
  info->WriteJson(info->FromObject(&fresh), defaults, w);
  // The framework's own, the mark template, and the level tuning.
  for (const char* authoredOn : {"force60Fps", "breadcrumbPrefab", "followCamera", "goalSaveDogsRange"}) {
    // Erased from both sides, as these four are meant to differ from the defaults. They are
    // checked one by one below instead.
    authored.erase(authoredOn);
    defaults.erase(authoredOn);
  }
  EXPECT_EQ(authored, defaults);
  EXPECT_TRUE(settings->force60Fps);
  // Pinned by value as well, because the comparison above would still pass if the defaults and the
  // asset were changed together.
  EXPECT_EQ(settings->gameMode, GameSettings::GameMode::Leash);
  EXPECT_EQ(settings->dogConfig.movementType, Dog::MovementType::Breadcrumbs);
  EXPECT_FLOAT_EQ(settings->dogConfig.distanceToParent, 1.5f);
  EXPECT_TRUE(settings->followCamera);
  // Strictly less, since the upper bound is left out of the draw: {20, 24} yields 20 to 23.
  EXPECT_LT(settings->goalSaveDogsRange.x, settings->goalSaveDogsRange.y) << "a range to draw from";
  ASSERT_TRUE(settings->breadcrumbPrefab);
  EXPECT_EQ(settings->breadcrumbPrefab->Name(), "BreadcrumbMark");
}

}  // namespace
