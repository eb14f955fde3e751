#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/data_folder.hpp"
#include "engine/platform/files.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/platform/wall_clock.hpp"
#include "tests/support/engine_fixture.hpp"

using engine::Files;
using testing_support::EngineTest;

TEST_F(EngineTest, AtomicWriteReplacesWholeFilesAndLeavesNoTemporary) {
  std::string p = Files::Join(dataDir, "a.json");
  ASSERT_TRUE(Files::WriteAllAtomic(p, "first"));
  ASSERT_TRUE(Files::WriteAllAtomic(p, "second"));
  EXPECT_EQ(Files::ReadAll(p).value_or(""), "second");
  EXPECT_FALSE(Files::Exists(p + ".tmp"));
  EXPECT_EQ(Files::List(dataDir), std::vector<std::string>{"a.json"});
  // A folder that cannot be written keeps what was there and reports failure.
  EXPECT_FALSE(Files::WriteAllAtomic(Files::Join(dataDir, "no/such/dir/b.json"), "x"));
  EXPECT_FALSE(Files::ReadAll(Files::Join(dataDir, "missing")).has_value());
}

TEST_F(EngineTest, PreferencesPersistAcrossReloadsAndSurviveACorruptFile) {
  EXPECT_EQ(engine::DataFolder::Path(), dataDir);
  EXPECT_EQ(engine::Preferences::GetInt("CurrentLevel", -1), -1);
  engine::Preferences::SetInt("CurrentLevel", 4);
  engine::Preferences::Reload();
  EXPECT_EQ(engine::Preferences::GetInt("CurrentLevel"), 4);
  EXPECT_TRUE(engine::Preferences::HasKey("CurrentLevel"));

  Files::WriteAllAtomic(engine::DataFolder::PathOf(engine::Preferences::kFileName), "{broken");
  engine::Preferences::Reload();
  EXPECT_EQ(engine::Preferences::GetInt("CurrentLevel", 7), 7);
  EXPECT_TRUE(log->Contains("Preferences:"));
}

TEST_F(EngineTest, WallClockCanBeFixedAndAdvancesWithTheLoop) {
  engine::WallClock::SetNow(1'800'000'000);
  EXPECT_EQ(engine::WallClock::Now(), 1'800'000'000);
  frameTime = 0.5f;
  StepFrames(4);
  EXPECT_EQ(engine::WallClock::Now(), 1'800'000'002);
  engine::WallClock::ClearOverride();
  EXPECT_GT(engine::WallClock::Now(), 1'700'000'000);
}
