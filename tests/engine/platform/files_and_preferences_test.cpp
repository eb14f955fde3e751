/*
 * Exercises file access, stored preferences and the settable wall clock on real files in the
 * fixture's data folder. Most preference tests write raw text to the preferences path, call Reload
 * to drop what is in memory, and let the next lookup read the file. That lookup also logs problems
 * and sets a bad file aside, so it has to come before the checks on either. The flush setting and
 * the clock override are static state, put back after use.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/data_folder.hpp"
#include "engine/platform/files.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/platform/wall_clock.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace std::string_literals;

using engine::Files;
using testing_support::EngineTest;

// With the flushes to disk (the default) and without them (headless runs).
TEST_F(EngineTest, AtomicWriteReplacesWholeFilesAndLeavesNoTemporary) {
  for (const bool flush : {true, false}) {
    Files::SetFlushToDisk(flush);
    std::string p = Files::Join(dataDir, "a.json");
    ASSERT_TRUE(Files::WriteAllAtomic(p, "first"));
    ASSERT_TRUE(Files::WriteAllAtomic(p, "second"));
    EXPECT_EQ(Files::ReadAll(p).value_or(""), "second");
    EXPECT_FALSE(Files::Exists(p + ".tmp"));
    // The full listing catches a temporary left under another name than the one checked above. In
    // the second pass a.json already exists, so even the first write replaces a file.
    EXPECT_EQ(Files::List(dataDir), std::vector<std::string>{"a.json"});
    // A folder that cannot be written keeps what was there and reports failure.
    EXPECT_FALSE(Files::WriteAllAtomic(Files::Join(dataDir, "no/such/dir/b.json"), "x"));
    EXPECT_FALSE(Files::ReadAll(Files::Join(dataDir, "missing")).has_value());
  }
  Files::SetFlushToDisk(true);
}

TEST_F(EngineTest, ReadingSaysWhyAFileCannotBeRead) {
  std::string problem;
  EXPECT_FALSE(Files::ReadAll(Files::Join(dataDir, "missing"), &problem));
  EXPECT_EQ(problem, "does not exist");
  std::filesystem::create_directories(Files::Join(dataDir, "folder.json"));
  EXPECT_FALSE(Files::ReadAll(Files::Join(dataDir, "folder.json"), &problem));
  EXPECT_EQ(problem, "is a folder, not a file");
  // The s suffix keeps all three bytes; a plain C string would end at the NUL and leave only "a"
  // to compare.
  const std::string withNul = "a\0b"s;
  ASSERT_TRUE(Files::WriteAllAtomic(Files::Join(dataDir, "nul"), withNul));
  EXPECT_EQ(Files::ReadAll(Files::Join(dataDir, "nul")), withNul);
  // Longer than the first read: every byte, in order, and nothing after the end.
  std::string big(100'003, ' ');
  // The pattern repeats every 23 bytes, which divides no power of two, so a block of such a size
  // read twice, skipped or swapped would put the wrong letters in place.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 23);
  ASSERT_TRUE(Files::WriteAllAtomic(Files::Join(dataDir, "big"), big));
  EXPECT_EQ(Files::ReadAll(Files::Join(dataDir, "big")), big);
  ASSERT_TRUE(Files::WriteAllAtomic(Files::Join(dataDir, "empty"), ""));
  EXPECT_EQ(Files::ReadAll(Files::Join(dataDir, "empty")), "");
}

TEST_F(EngineTest, SettingAsideNeverReplacesAnEarlierRejectedFile) {
  const std::string p = Files::Join(dataDir, "data.json");
  for (const char* text : {"first", "second", "third"}) {
    // SetAside moves the file away, so each round writes it anew. The first rejected copy takes
    // the bare suffix and later ones count from 2.
    ASSERT_TRUE(Files::WriteAllAtomic(p, text));
    ASSERT_TRUE(Files::SetAside(p, ".bad"));
  }
  EXPECT_EQ(Files::ReadAll(p + ".bad"), "first");
  EXPECT_EQ(Files::ReadAll(p + ".bad.2"), "second");
  EXPECT_EQ(Files::ReadAll(p + ".bad.3"), "third");
  EXPECT_FALSE(Files::Exists(p));
  EXPECT_FALSE(Files::SetAside(p, ".bad")) << "nothing to move";
}

TEST_F(EngineTest, PreferencesPersistAcrossReloads) {
  EXPECT_EQ(engine::DataFolder::Path(), dataDir);
  EXPECT_EQ(engine::Preferences::GetInt("CurrentLevel", -1), -1);
  engine::Preferences::SetInt("CurrentLevel", 4);
  // Makes the value come from disk; without this the 4 could be read back from memory.
  engine::Preferences::Reload();
  EXPECT_EQ(engine::Preferences::GetInt("CurrentLevel"), 4);
  EXPECT_TRUE(engine::Preferences::HasKey("CurrentLevel"));
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

// A preferences file is treated as the player data file is: one error line naming it, the file
// kept aside, whatever could be used kept and written back.
TEST_F(EngineTest, ABadPreferencesFileIsReportedOnceKeptAsideAndItsGoodEntriesKept) {
  const std::string path = engine::DataFolder::PathOf(engine::Preferences::kFileName);
  // The brackets nest 60000 deep, far past the limit of 256, but close properly, so depth is the
  // only thing wrong. The whole text is then refused, and the good CurrentLevel after it is lost
  // too.
  const std::string deep = "{\"x\":" + std::string(60000, '[') + std::string(60000, ']') + ",\"CurrentLevel\":7}";
  struct Case {
    std::string text;
    int level;             // what "CurrentLevel" reads afterwards; -1: absent
    const char* reported;  // part of the error line
  } cases[] = {
      {"{\"CurrentLevel\":7", -1, "cannot be read (malformed JSON"},  // truncated
      {"", -1, "cannot be read (malformed JSON"},
      {"[7]", -1, "expected an object of named integers, found a list"},
      {"7", -1, "expected an object of named integers"},
      {deep, -1, "nested deeper than 256 levels"},
      {"{\"CurrentLevel\":1e400}", -1, "cannot be read (malformed JSON"},
      {"{\"CurrentLevel\":\"caf\xe9\"}", -1, "cannot be read (malformed JSON"},
      {"{\"CurrentLevel\":7}\0"s, -1, "cannot be read (malformed JSON"},
      {"{\"CurrentLevel\":7,\"Sound\":\"4\"}", 7, "\"Sound\" (a string)"},
      {"{\"CurrentLevel\":7,\"Big\":99999999999}", 7, "\"Big\" (99999999999, beyond a 32-bit integer)"},
      {"{\"CurrentLevel\":7,\"Half\":1.5,\"List\":[1]}", 7, "\"Half\" (1.5, not a whole number), \"List\" (a list)"},
      {"{\"CurrentLevel\":-2147483649}", -1, "\"CurrentLevel\" (-2147483649, beyond a 32-bit integer)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    // A copy left by the previous case would push the next one to .bad.2, and the checks below
    // look for .bad.
    std::filesystem::remove(path + ".bad");
    ASSERT_TRUE(Files::WriteAllAtomic(path, c.text));
    engine::Preferences::Reload();
    // Clearing after Reload still leaves one error to find below, because the file is read by the
    // first lookup, HasKey, and not by Reload.
    log->Clear();
    EXPECT_EQ(engine::Preferences::HasKey("CurrentLevel") ? engine::Preferences::GetInt("CurrentLevel") : -1, c.level);
    const auto errors = log->Messages(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Preferences: " + path + " ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.reported), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("moved to " + path + ".bad"), std::string::npos) << errors[0];
    EXPECT_EQ(Files::ReadAll(path + ".bad"), c.text) << "the file as it was";
    // The kept entries are on disk already, and a later change keeps them too.
    engine::Preferences::Reload();
    EXPECT_EQ(engine::Preferences::HasKey("CurrentLevel") ? engine::Preferences::GetInt("CurrentLevel") : -1, c.level);
    engine::Preferences::SetInt("Other", 1);
    EXPECT_EQ(Files::ReadAll(path + ".bad"), c.text);
    // Still the one error from the first load: the second Reload met nothing to report, so the bad
    // entries were not written back.
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);
    std::filesystem::remove(path);
  }
}

TEST_F(EngineTest, PreferencesTakeWholeNumbersWrittenWithAFraction) {
  const std::string path = engine::DataFolder::PathOf(engine::Preferences::kFileName);
  // Low and High are the two ends of a 32-bit integer; the -2147483649 refused in the test above
  // is one below Low.
  ASSERT_TRUE(Files::WriteAllAtomic(path, "{\"CurrentLevel\":4.0,\"Low\":-2147483648,\"High\":2147483647}"));
  engine::Preferences::Reload();
  EXPECT_EQ(engine::Preferences::GetInt("CurrentLevel"), 4);
  EXPECT_EQ(engine::Preferences::GetInt("Low"), -2147483648);
  EXPECT_EQ(engine::Preferences::GetInt("High"), 2147483647);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
  EXPECT_FALSE(Files::Exists(path + ".bad"));
}

TEST_F(EngineTest, AFolderWherePreferencesShouldBeIsReportedAsAFolder) {
  const std::string path = engine::DataFolder::PathOf(engine::Preferences::kFileName);
  std::filesystem::create_directories(path);
  engine::Preferences::Reload();
  EXPECT_EQ(engine::Preferences::GetInt("CurrentLevel", 3), 3);
  EXPECT_EQ(log->Messages(engine::LogLevel::Error),
            std::vector<std::string>{"Preferences: " + path + " is a folder, not a file; starting empty"});
  EXPECT_TRUE(std::filesystem::is_directory(path)) << "left as it is";
  // This remove throws on a folder with something in it, so it also shows that nothing was written
  // inside.
  std::filesystem::remove(path);
}

TEST_F(EngineTest, WallClockCanBeFixedAndAdvancesWithTheLoop) {
  engine::WallClock::SetNow(1'800'000'000);
  EXPECT_EQ(engine::WallClock::Now(), 1'800'000'000);
  // Four frames of half a second move the fixed clock on by 2 whole seconds.
  frameTime = 0.5f;
  StepFrames(4);
  EXPECT_EQ(engine::WallClock::Now(), 1'800'000'002);
  engine::WallClock::ClearOverride();
  EXPECT_GT(engine::WallClock::Now(), 1'700'000'000);
}
