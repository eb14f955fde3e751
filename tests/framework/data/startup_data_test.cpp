// The data systems in the real start-up scene, through the real loop: what a returning player's
// files give them, and the frame-rate cap of the authored settings.
#include <gtest/gtest.h>

#include "engine/core/time.hpp"
#include "engine/platform/preferences.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/data/analytics_system.hpp"
#include "framework/data/game_settings_system.hpp"
#include "framework/data/linear_progression_system.hpp"
#include "framework/data/player_data_system.hpp"
#include "tests/framework/data/data_fixture.hpp"
#include "tests/support/engine_fixture.hpp"

using Tessel::GameSettingsSystem;
using Tessel::LinearProgressionSystem;
using Tessel::PlayerDataBase;
using Tessel::PlayerDataSystem;
using Tessel::ServiceLocator;

class StartupData : public testing_support::EngineTest {};

TEST_F(StartupData, AReturningPlayersFilesAreInPlaceBeforeTheGameIsAnnounced) {
  // A breed the dog factory makes: the game scene's yard rebuilds every saved dog.
  data_testing::WriteFile(PlayerDataSystem::FilePath(), "{\"savedDogs\":[{\"breed\":0,\"skin\":3}],\"cookies\":12}");
  // The record file and the preference have to be in place before the scene loads, because the
  // systems pick them up while it starts.
  engine::Preferences::SetInt("CurrentLevel", 4);
  engine::Preferences::Reload();

  // No frame is stepped until the checks on the record, the level and the frame rate are done, so
  // all of that must be ready when this call returns.
  ASSERT_NE(engine->LoadSceneNow("Startup"), nullptr);
  auto* playerData = ServiceLocator::GetSystem<PlayerDataSystem>();
  auto* progression = ServiceLocator::GetSystem<LinearProgressionSystem>();
  auto* settings = ServiceLocator::GetSystem<GameSettingsSystem>();
  ASSERT_NE(playerData, nullptr);
  ASSERT_NE(progression, nullptr);
  ASSERT_NE(settings, nullptr);
  ASSERT_NE(ServiceLocator::GetSystem<Tessel::AnalyticsSystem>(), nullptr);

  const PlayerDataBase* record = playerData->PlayerDataBase();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Path(), "Data/PlayerData") << "the authored asset, overlaid by the file";
  EXPECT_EQ(record->savedDogs, (std::vector<PlayerDataBase::SavedDogs>{{0, 3}}));
  EXPECT_EQ(record->cookies, 12);
  // The file mentions neither level nor metaUpdateTimestamp, so these two keep their values, 0 and
  // -1, while savedDogs and cookies come from the file.
  EXPECT_EQ(record->level, 0);
  EXPECT_EQ(record->metaUpdateTimestamp, -1);
  // The current level comes from the preference set above, not from the level field of the player
  // record, which is 0.
  EXPECT_EQ(progression->GetCurrentLevel(), 4);
  ASSERT_NE(settings->SettingsBase(), nullptr);
  EXPECT_TRUE(settings->SettingsBase()->force60Fps);
  EXPECT_EQ(engine::Time::TargetFrameRate(), 60);

  StepFrames(3);  // the game scene is announced; a clean record is not saved by the frames
  EXPECT_TRUE(log->Contains("[Core] OnGameLoaded reached LinearProgressionSystem"));
  EXPECT_FALSE(log->Contains("Saved PlayerData"));

  progression->WinCurrentLevel();
  EXPECT_EQ(data_testing::AnalyticsLines().size(), 1u);
  // The event carries the number of the level that was won, 4, not that of the level that follows.
  EXPECT_TRUE(log->Contains("\"labels\":[\"Level4\"],\"value\":0.0"));
  EXPECT_EQ(log->Count(engine::LogLevel::Error) + log->Count(engine::LogLevel::Warning), 0);
}

TEST_F(StartupData, WithoutForce60FpsTheEnginesFrameRateStaysAsItWas) {
  engine::SceneObject* holder = MakeObject("GameSettingsSystem");
  // The component is held inactive until its settings are assigned, so that it does not start
  // without them.
  holder->SetActive(false);
  auto* system = holder->AddComponent<GameSettingsSystem>();
  Tessel::GameSettingsBase settings;
  // The settings are a local object that no asset file backs. The test relies on force60Fps being
  // off in a default-constructed one.
  system->settingsBase.Reset(&settings);
  holder->SetActive(true);
  // -1 is the rate with no cap set, so activating the system has not touched it.
  EXPECT_EQ(engine::Time::TargetFrameRate(), -1);
  EXPECT_EQ(system->SettingsBase(), &settings);
}
