// The traffic forecast at the kerb: which cars keep a crossing chain waiting, on plain numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/bot/traffic_forecast.hpp"

namespace {

// One lane 3 units ahead of a walker at the origin with two dogs lined up behind it.
struct Kerb {
  std::vector<bot::ChainMember> chain{{0, 0}, {0, -1.5f}, {0, -3}};
  bot::LaneSeen lane;
  bot::CrossingPlan plan;
  Kerb() {
    lane.z = 3;
    lane.direction = 1;
    lane.speed = 4;
    lane.startX = -27;
    lane.unseenHalfLengths = {2};
    // No car out of the lane's start for now.
    lane.nextCarFrom = lane.nextCarTo = 100;
    // Margins the cases' times below are worked out with.
    plan.sideMargin = 0.7f;
    plan.timeMargin = 0.3f;
  }
  bot::Verdict Judge() const {
    std::vector<bot::LaneSeen> lanes{lane};
    return bot::JudgeCrossing(lanes, chain, plan);
  }
};

TEST(TrafficForecast, CarsSeenAlongTheLane) {
  const struct {
    const char* what;
    float carX;
    bool clear;
  } cases[] = {
      {"a car coming, right at the column", -2, false},
      {"a car coming, there as the last dog crosses", -8, false},
      {"a car far off, not there before the chain is over", -40, true},
      {"a car gone past", 4, true},
  };
  for (const auto& c : cases) {
    Kerb kerb;
    kerb.lane.cars.push_back({c.carX, 2, 0.9f});
    EXPECT_EQ(kerb.Judge().clear, c.clear) << c.what;
  }
  Kerb empty;
  EXPECT_TRUE(empty.Judge().clear) << "an empty lane";
  EXPECT_EQ(empty.Judge().chance, 1);
}

TEST(TrafficForecast, AParkedCarMeetsTheChainOnlyWhereItStandsAndIsPassedBehind) {
  const struct {
    const char* what;
    float carX;
    bool clear;
  } cases[] = {
      {"parked up the lane, where a car driving on would be at the column as the last dog crosses", -8, true},
      {"parked across the column", -1, false},
      {"parked past the column", 4, true},
  };
  for (const auto& c : cases) {
    Kerb kerb;
    kerb.lane.cars.push_back({c.carX, 2, 0.9f, true});
    const bot::Verdict v = kerb.Judge();
    EXPECT_EQ(v.clear, c.clear) << c.what;
    EXPECT_EQ(std::isnan(v.behindParked), c.clear) << c.what;
  }
  Kerb kerb;
  kerb.lane.cars.push_back({-1, 2, 0.9f, true});
  // Its rear at x=-3, on the side it came from: the column, 0.7 either side of the walker,
  // clears it there by half a unit.
  EXPECT_NEAR(kerb.Judge().behindParked, -4.2f, 1e-4f);
  kerb.lane.direction = -1;
  EXPECT_NEAR(kerb.Judge().behindParked, 2.2f, 1e-4f) << "driving the other way, its rear is at x=1";
}

TEST(TrafficForecast, ACarYetToComeOutOfTheLane) {
  // From 8 units up the lane a car reaches the column in about 1.5 s, while the chain is on it
  // from about 0.4 s to 2.3 s: one that comes out in the next second meets it.
  Kerb kerb;
  kerb.lane.startX = -8;
  kerb.lane.minGap = 4;
  kerb.lane.maxGap = 8;
  const struct {
    const char* what;
    float from, to, chanceAtLeast, chanceAtMost;
  } cases[] = {
      {"the next car cannot be out before the chain is over", 6, 10, 1, 1},
      {"the next car surely comes out now", 0, 0, 0, 0},
      {"the next car comes out in the next second", 0, 1, 0, 0},
      {"it is due: any moment of the next four seconds as likely as another", 0, 4, 0.6f, 0.9f},
      {"its span begins just as the bad second ends", 0.95f, 4.95f, 0.9f, 1},
  };
  for (const auto& c : cases) {
    kerb.lane.nextCarFrom = c.from;
    kerb.lane.nextCarTo = c.to;
    const bot::Verdict v = kerb.Judge();
    EXPECT_GE(v.chance, c.chanceAtLeast - 1e-4f) << c.what;
    EXPECT_LE(v.chance, c.chanceAtMost + 1e-4f) << c.what;
    EXPECT_EQ(v.clear, v.chance >= 1 - kerb.plan.risk) << c.what;
  }
}

TEST(TrafficForecast, TheCarsAfterTheNextOneCountToo) {
  // A lane that sends a car every 0.8 to 1.2 s: the next one is out of the way, but one of those
  // after it comes out in the bad second for sure.
  Kerb kerb;
  kerb.lane.startX = -8;
  kerb.lane.minGap = 0.8f;
  kerb.lane.maxGap = 1.2f;
  kerb.lane.nextCarFrom = 1.5f;
  kerb.lane.nextCarTo = 2.5f;
  EXPECT_TRUE(kerb.Judge().clear) << "one car every second is seen as an even spread only from the second car on";
  kerb.lane.nextCarFrom = 0;
  kerb.lane.nextCarTo = 0.2f;
  EXPECT_FALSE(kerb.Judge().clear);
  EXPECT_LT(kerb.Judge().chance, 0.2f);
}

TEST(TrafficForecast, LongCarsAreLikelierToMeetTheChain) {
  Kerb kerb;
  kerb.lane.startX = -14;
  kerb.lane.minGap = kerb.lane.maxGap = 10;
  kerb.lane.nextCarFrom = kerb.lane.nextCarTo = 0.6f;
  kerb.lane.unseenHalfLengths = {1};
  EXPECT_EQ(kerb.Judge().chance, 1) << "a short car coming out then is past before the walker";
  kerb.lane.unseenHalfLengths = {1, 9};
  EXPECT_NEAR(kerb.Judge().chance, 0.5f, 1e-4f) << "a bus as likely as the short car is not past yet";
}

TEST(TrafficForecast, TheLongerTheChainTheLongerTheLaneStaysBusy) {
  Kerb kerb;
  kerb.lane.cars.push_back({-13, 2, 0.9f});
  EXPECT_TRUE(kerb.Judge().clear) << "two dogs are over before the car";
  for (int k = 3; k <= 8; ++k) kerb.chain.push_back({0, -1.5f * static_cast<float>(k)});
  EXPECT_FALSE(kerb.Judge().clear) << "the eighth dog is still on the lane when the car comes";
}

TEST(TrafficForecast, ALaneTheChainHasLeftNoLongerCounts) {
  Kerb kerb;
  kerb.chain = {{0, 9}, {0, 7.5f}, {0, 6}};
  kerb.lane.cars.push_back({-1, 2, 0.9f});
  kerb.lane.nextCarFrom = kerb.lane.nextCarTo = 0;
  EXPECT_TRUE(kerb.Judge().clear);
  EXPECT_EQ(kerb.Judge().chance, 1);
}

}  // namespace
