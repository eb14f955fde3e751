#include "app/frame_pacing.hpp"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(FramePacing, ATargetFrameRateWaitsOutTheRestOfItsPeriod) {
  struct Case {
    std::chrono::microseconds sinceStart;
    int target;
    std::chrono::microseconds wait;
  } cases[] = {
      {0us, 60, 16667us},      // a frame that took no time waits the whole period
      {10000us, 60, 6667us},
      {16667us, 60, 0us},
      {40000us, 60, 0us},      // a slow frame never waits; nothing is made up either
      {0us, 30, 33333us},
      {5000us, -1, 1000us},    // no target: only the guard against spinning
      {5000us, 0, 1000us},
  };
  for (const Case& c : cases) {
    auto wait = std::chrono::duration_cast<std::chrono::microseconds>(app::FrameWait(c.sinceStart, c.target));
    EXPECT_NEAR(wait.count(), c.wait.count(), 1) << c.sinceStart.count() << " us at " << c.target << " fps";
  }
}
