// The traffic forecast at the kerb: which cars keep a crossing chain waiting, on plain numbers.
#include <gtest/gtest.h>

#include <vector>

#include "game/bot/traffic_forecast.hpp"

namespace {

// One lane 3 units ahead of a walker at the origin with two dogs lined up behind it.
struct Kerb {
  std::vector<bot::ChainMember> chain{{0, 0}, {0, -1.5f}, {0, -3}};
  bot::LaneSeen lane;
  Kerb() {
    lane.z = 3;
    lane.direction = 1;
    lane.speed = 4;
    lane.startX = -27;
    lane.nextCarIn = 100;  // no car out of the lane's start for now
  }
  bot::Verdict Judge() const {
    std::vector<bot::LaneSeen> lanes{lane};
    return bot::JudgeCrossing(lanes, chain, bot::CrossingPlan{});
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
    kerb.lane.cars.push_back({c.carX, 2});
    EXPECT_EQ(kerb.Judge().clear, c.clear) << c.what;
  }
  Kerb empty;
  EXPECT_TRUE(empty.Judge().clear) << "an empty lane";
}

TEST(TrafficForecast, ACarYetToComeOutOfTheLane) {
  Kerb kerb;
  kerb.lane.startX = -8;
  kerb.lane.nextCarIn = 1;
  EXPECT_FALSE(kerb.Judge().clear) << "the next car may come out in a second and reach the column while the chain is on the lane";
  kerb.lane.nextCarIn = 6;
  EXPECT_TRUE(kerb.Judge().clear) << "the next car cannot be out before the chain is over";
  kerb.lane.nextCarIn = 0;
  EXPECT_TRUE(kerb.Judge().clear) << "a car that is due may come any time: the lane is judged by the cars on it";
  bot::CrossingPlan wary;
  wary.expectDueCars = true;
  std::vector<bot::LaneSeen> lanes{kerb.lane};
  EXPECT_FALSE(bot::JudgeCrossing(lanes, kerb.chain, wary).clear) << "unless it is taken to come out now";
}

TEST(TrafficForecast, TheLongerTheChainTheLongerTheLaneStaysBusy) {
  Kerb kerb;
  kerb.lane.cars.push_back({-13, 2});
  EXPECT_TRUE(kerb.Judge().clear) << "two dogs are over before the car";
  for (int k = 3; k <= 8; ++k) kerb.chain.push_back({0, -1.5f * static_cast<float>(k)});
  EXPECT_FALSE(kerb.Judge().clear) << "the eighth dog is still on the lane when the car comes";
}

TEST(TrafficForecast, ALaneTheChainHasLeftNoLongerCounts) {
  Kerb kerb;
  kerb.chain = {{0, 9}, {0, 7.5f}, {0, 6}};
  kerb.lane.cars.push_back({-1, 2});
  EXPECT_TRUE(kerb.Judge().clear);
}

}  // namespace
