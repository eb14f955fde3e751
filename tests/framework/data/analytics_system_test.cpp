// Analytics: level labels, the JSON lines of the client and its log lines, a torn last line, and
// the client's life with the system.
#include <gtest/gtest.h>

#include <climits>

#include "engine/platform/wall_clock.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/data/analytics_system.hpp"
#include "tests/framework/core/framework_fixture.hpp"
#include "tests/framework/data/data_fixture.hpp"

using data_testing::AnalyticsLines;
using Tessel::AnalyticsSystem;
using Tessel::ServiceLocator;
using V = std::vector<std::string>;

// The sign does not count towards the four digits, so -7 becomes "-0007", five characters long.
// Longer numbers are never cut: 12345 stays as it is. INT_MIN is in the table because its negation
// does not fit an int, so a label built by negating the level first would go wrong there.
TEST(LevelLabel, HasAtLeastFourDigitsWithTheSignInFront) {
  const std::pair<int, const char*> cases[] = {
      {0, "0000"},   {3, "0003"},   {7, "0007"},         {999, "0999"},         {9999, "9999"},
      {12345, "12345"}, {-7, "-0007"}, {-12345, "-12345"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"},
  };
  for (const auto& [level, label] : cases) EXPECT_EQ(AnalyticsSystem::LevelLabel(level), label) << level;
}

class Analytics : public framework_testing::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // Set before the system is added, so the expected lines below can spell out "time":1700000000
    // as literal text.
    engine::WallClock::SetNow(1700000000);
    analytics = ServiceLocator::AddSystem<AnalyticsSystem>();
  }
  // Picks the analytics lines out of the Info log. rfind with position 0 tests for a prefix, and
  // substr(11) drops that prefix, as "Analytics: " has 11 characters, leaving the bare JSON to
  // compare with the file.
  V LoggedEvents() const {
    V out;
    for (const auto& m : log->Messages(engine::LogLevel::Info))
      if (m.rfind("Analytics: ", 0) == 0) out.push_back(m.substr(11));
    return out;
  }
  AnalyticsSystem* analytics = nullptr;
};

// The number format differs by kind: a round's end writes its value as a whole 0, while design
// values keep a decimal part. 0.1f has to come out as 0.1 and not as the longer decimal that
// widening the float to double would give.
TEST_F(Analytics, EveryEventIsOneJsonLineInTheDataFolderAndInTheLog) {
  analytics->RoundStart(0);
  analytics->RoundEnd(3, 0);
  analytics->CustomTracking("Game_Time", 41.5f);
  analytics->CustomTracking("Meta_Time", 0.1f);
  const std::string version = PAWTRAIL_VERSION;
  const V expected{
      "{\"time\":1700000000,\"kind\":\"progression_start\",\"labels\":[\"" + version + "\",\"0000\"],\"value\":null}",
      "{\"time\":1700000000,\"kind\":\"progression_complete\",\"labels\":[\"" + version + "\",\"0003\"],\"value\":0}",
      "{\"time\":1700000000,\"kind\":\"design\",\"labels\":[\"Game_Time\"],\"value\":41.5}",
      "{\"time\":1700000000,\"kind\":\"design\",\"labels\":[\"Meta_Time\"],\"value\":0.1}",
  };
  EXPECT_EQ(AnalyticsLines(), expected);
  EXPECT_EQ(LoggedEvents(), expected);
  // The version is part of the expected text too, so an empty one would match unnoticed without
  // this check.
  EXPECT_FALSE(version.empty());
}

// The torn text has no newline at its end. Appending straight after it would join both events into
// one line that no longer parses, so the client has to break the line first.
TEST_F(Analytics, ALineCutShortByACrashStaysOnItsOwnAndTheNextEventStartsAFreshLine) {
  const std::string torn = "{\"time\":1699999999,\"kind\":\"des";
  data_testing::WriteFile(engine::DataFolder::PathOf(engine::Analytics::kFileName), torn);
  analytics->CustomTracking("Meta_DogsCount", 3);
  EXPECT_EQ(AnalyticsLines(),
            (V{torn, "{\"time\":1700000000,\"kind\":\"design\",\"labels\":[\"Meta_DogsCount\"],\"value\":3.0}"}));
}

TEST_F(Analytics, ANameThatIsNotUtf8IsWrittenWithTheBadBytesReplaced) {
  // The literal is split because a hex escape takes every hex digit after it: "\xfe7" would be one
  // escape. Each of the two bad bytes becomes its own U+FFFD, written as the bytes ef bf bd.
  analytics->CustomTracking("Level\xff\xfe" "7", 1);
  EXPECT_EQ(AnalyticsLines(),
            V{"{\"time\":1700000000,\"kind\":\"design\",\"labels\":[\"Level\xef\xbf\xbd\xef\xbf\xbd" "7\"],\"value\":1.0}"});
  EXPECT_EQ(LoggedEvents(), AnalyticsLines());
}

// Destroying the system's object shuts the static client down with it. An event sent afterwards is
// dropped with one warning, and AnalyticsLines gives an empty list whether the file is empty or
// was never made.
TEST_F(Analytics, TheClientRecordsOnlyWhileTheSystemLives) {
  engine->DestroyImmediate(&analytics->sceneObject());
  EXPECT_FALSE(engine::Analytics::IsInitialized());
  engine::Analytics::DesignEvent("Level0", 0);
  EXPECT_TRUE(AnalyticsLines().empty());
  EXPECT_EQ(log->Count(engine::LogLevel::Warning), 1);
}
