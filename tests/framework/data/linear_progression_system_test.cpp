// Linear progression: the level number in the preferences store, the win report with the
// failures before it, and the reset.
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/platform/preferences.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/data/analytics_system.hpp"
#include "framework/data/linear_progression_system.hpp"
#include "tests/framework/core/framework_fixture.hpp"
#include "tests/framework/data/data_fixture.hpp"

using Tessel::AnalyticsSystem;
using Tessel::LinearProgressionSystem;
using Tessel::ServiceLocator;
using V = std::vector<std::string>;

// Tests create the systems themselves through MakeSystems instead of in SetUp, because the
// progression system reads its stored level once, when it is created. A test that starts from a
// given level has to write the preference first. Results are then checked in three places: the
// live counter, the reloaded store and the design events in the analytics file.
class Progression : public framework_testing::FrameworkTest {
 protected:
  LinearProgressionSystem* MakeSystems(bool withAnalytics = true) {
    if (withAnalytics) ServiceLocator::AddSystem<AnalyticsSystem>();
    return ServiceLocator::AddSystem<LinearProgressionSystem>();
  }
  // The design events written so far, as "name=value".
  static V DesignEvents() {
    V out;
    for (const std::string& line : data_testing::AnalyticsLines()) {
      auto e = nlohmann::json::parse(line);
      // Round events are left out by kind. dump() keeps the JSON spelling of the number, so two
      // failures read "Level4=2.0" and not "Level4=2".
      if (e["kind"] == "design") out.push_back(e["labels"][0].get<std::string>() + "=" + e["value"].dump());
    }
    return out;
  }
  // What a later run reads.
  static int StoredLevel() {
    // Reloading first makes the answer come from what was stored, not from values held in memory.
    // -1 marks a missing key, as 0 is a real level.
    engine::Preferences::Reload();
    return engine::Preferences::HasKey("CurrentLevel") ? engine::Preferences::GetInt("CurrentLevel") : -1;
  }
};

// The event names the level that was just won, not the one moved to: winning at 0 reports Level0
// and then stores 1.
TEST_F(Progression, AFirstWinReportsLevel0WithNoFailuresAndStoresLevel1) {
  LinearProgressionSystem* progression = MakeSystems();
  EXPECT_EQ(progression->GetCurrentLevel(), 0);
  EXPECT_EQ(StoredLevel(), -1) << "nothing stored before the first win";
  progression->WinCurrentLevel();
  EXPECT_EQ(progression->GetCurrentLevel(), 1);
  EXPECT_EQ(StoredLevel(), 1);
  EXPECT_EQ(DesignEvents(), V{"Level0=0.0"});
}

// Two retries at level 4 give Level4=2.0. The win clears the count, so the next one reports
// Level5=0.0 and the store ends at 6.
TEST_F(Progression, TheStoredLevelIsReadAtCreationAndFailuresCountUntilTheNextWin) {
  engine::Preferences::SetInt("CurrentLevel", 4);
  LinearProgressionSystem* progression = MakeSystems();
  EXPECT_EQ(progression->GetCurrentLevel(), 4);
  progression->AddRetry();
  progression->AddRetry();
  progression->WinCurrentLevel();
  progression->WinCurrentLevel();
  EXPECT_EQ(DesignEvents(), (V{"Level4=2.0", "Level5=0.0"}));
  EXPECT_EQ(StoredLevel(), 6);
}

// The failure made at level 9 outlives the reset and is reported with the next win, as Level0=1.0.
// The reset stores a 0 rather than removing the key, which StoredLevel would show as -1.
TEST_F(Progression, ResetGoesBackToLevel0AtOnceAndKeepsTheFailureCount) {
  engine::Preferences::SetInt("CurrentLevel", 9);
  LinearProgressionSystem* progression = MakeSystems();
  progression->AddRetry();
  progression->ResetProgression();
  EXPECT_EQ(progression->GetCurrentLevel(), 0);
  EXPECT_EQ(StoredLevel(), 0);
  progression->WinCurrentLevel();
  EXPECT_EQ(DesignEvents(), V{"Level0=1.0"});
}

// Only the report is lost without analytics: it costs one error, and the level is still raised and
// stored.
TEST_F(Progression, AWinWithoutAnAnalyticsSystemIsReportedAndStillAdvances) {
  LinearProgressionSystem* progression = MakeSystems(false);
  progression->WinCurrentLevel();
  EXPECT_EQ(progression->GetCurrentLevel(), 1);
  EXPECT_EQ(StoredLevel(), 1);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);
}

// Starting one below the maximum, the first win reaches it without an error. The second and third
// find no higher level, so each logs an error and leaves the counter where it is, which explains
// the two errors and the repeated Level2147483647.
TEST_F(Progression, TheCounterStopsAtTheLargestLevelInsteadOfWrapping) {
  engine::Preferences::SetInt("CurrentLevel", std::numeric_limits<int32_t>::max() - 1);
  LinearProgressionSystem* progression = MakeSystems();
  progression->WinCurrentLevel();
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
  progression->WinCurrentLevel();
  progression->WinCurrentLevel();
  EXPECT_EQ(progression->GetCurrentLevel(), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(StoredLevel(), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 2);
  EXPECT_EQ(DesignEvents(), (V{"Level2147483646=0.0", "Level2147483647=0.0", "Level2147483647=0.0"}))
      << "each win is still reported";
}
