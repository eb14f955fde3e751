// Which stretch gives the dogs the goal needs: the later ones first, on plain counts.
#include <gtest/gtest.h>

#include <vector>

#include "game/bot/dog_plan.hpp"

namespace {

// The expected count is what is still needed plus the spare, less the dogs waiting on later
// stretches, held between 0 and `most`. With {3, 2, 3} at stretch 1, 2 needed and 2 spare make 4,
// and the 3 waiting later leave 1.
TEST(DogPlan, TakesDogsAsNearHomeAsTheyWait) {
  const struct {
    const char* what;
    std::vector<int> waiting;
    // `chainLeaving` is not limited by the dogs waiting here: 9 needed less 3 later gives 6,
    // though 2 wait on stretch 1.
    int stretch, stillNeeded, spare, most, chainLeaving;
  } cases[] = {
      {"the later stretches hold enough: none taken here", {3, 2, 3}, 0, 4, 0, 9, 0},
      {"they hold one short: one taken here", {3, 2, 3}, 0, 6, 0, 9, 1},
      {"the last stretch takes what is still needed", {3, 2, 3}, 2, 2, 0, 9, 2},
      {"more needed than wait anywhere: all that can be", {3, 2, 3}, 1, 9, 0, 9, 6},
      {"spare dogs come from this stretch too", {3, 2, 3}, 1, 2, 2, 9, 1},
      {"nothing needed any more", {3, 2, 3}, 0, 0, 0, 9, 0},
      {"a stretch past the course's last one", {3, 2, 3}, 5, 2, 0, 9, 2},
      {"no more than a chain's worth at a time", {1, 2, 3}, 1, 9, 0, 3, 3},
      {"the rest left for a trip back", {4, 0, 0}, 0, 9, 0, 3, 3},
  };
  for (const auto& c : cases) {
    bot::DogPlan plan;
    plan.spare = c.spare;
    plan.most = c.most;
    EXPECT_EQ(plan.ChainLeaving(c.waiting, c.stretch, c.stillNeeded), c.chainLeaving) << c.what;
  }
}

// Waiting dogs are added up from the stretch before `before` downwards until they cover the
// shortfall: for 4 with {2, 1, 3, 0}, stretch 2 gives 3 and stretch 1 makes it 4, so the answer is
// 1.
TEST(DogPlan, GoesBackAsFarAsOneTripNeeds) {
  const struct {
    const char* what;
    std::vector<int> waiting;
    // Dogs on stretch `before` itself do not count, so {0, 0, 0, 4} from stretch 3 gives -1, the
    // answer for nothing behind.
    int before, shortfall, back;
  } cases[] = {
      {"the stretch just behind holds enough", {2, 1, 3, 0}, 3, 2, 2},
      {"it holds too few: on back to where enough wait", {2, 1, 3, 0}, 3, 4, 1},
      {"an empty stretch between is passed over", {2, 0, 1, 0}, 3, 2, 0},
      {"too few wait anywhere: the earliest with a dog", {0, 1, 1, 0}, 3, 5, 1},
      {"no dog waits behind", {0, 0, 0, 4}, 3, 1, -1},
      {"a stretch past the course's last one", {1, 0, 2}, 5, 2, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(bot::DogPlan{}.GoBackTo(c.waiting, c.before, c.shortfall), c.back) << c.what;
}

}  // namespace
