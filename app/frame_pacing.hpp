#pragma once
// How long the windowed loop sleeps before it starts the next frame. With a target frame rate
// (engine::Time::SetTargetFrameRate) a frame starts no earlier than one period after the previous
// one; without one the display's buffer swap paces the loop, and the short sleep only keeps a
// display without vertical sync from spinning the processor.
#include <algorithm>
#include <chrono>

namespace app {

using FrameClock = std::chrono::steady_clock;

inline FrameClock::duration FrameWait(FrameClock::duration sincePreviousFrameStart, int targetFrameRate) {
  if (targetFrameRate <= 0) return std::chrono::milliseconds(1);
  const auto period = std::chrono::duration_cast<FrameClock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
  return std::max(FrameClock::duration::zero(), period - sincePreviousFrameStart);
}

}  // namespace app
