// Which stretch gives the dogs the goal needs: the later ones first, on plain counts.
#include <gtest/gtest.h>

#include <vector>

#include "game/bot/dog_plan.hpp"

namespace {

TEST(DogPlan, TakesDogsAsNearHomeAsTheyWait) {
  const struct {
    const char* what;
    std::vector<int> waiting;
    int stretch, stillNeeded, spare, chainLeaving;
  } cases[] = {
      {"the later stretches hold enough: none taken here", {3, 2, 3}, 0, 4, 0, 0},
      {"they hold one short: one taken here", {3, 2, 3}, 0, 6, 0, 1},
      {"the last stretch takes what is still needed", {3, 2, 3}, 2, 2, 0, 2},
      {"more needed than wait anywhere: all that can be", {3, 2, 3}, 1, 9, 0, 6},
      {"spare dogs come from this stretch too", {3, 2, 3}, 1, 2, 2, 1},
      {"nothing needed any more", {3, 2, 3}, 0, 0, 0, 0},
      {"a stretch past the course's last one", {3, 2, 3}, 5, 2, 0, 2},
  };
  for (const auto& c : cases) {
    bot::DogPlan plan;
    plan.spare = c.spare;
    EXPECT_EQ(plan.ChainLeaving(c.waiting, c.stretch, c.stillNeeded), c.chainLeaving) << c.what;
  }
}

}  // namespace
