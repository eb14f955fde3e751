#pragma once
// Wall-clock Unix time. A test or --now fixes the start time; the clock then advances with the
// engine's unscaled time, so a replay sees the same times.
#include <cstdint>
#include <optional>

namespace engine {

class WallClock {
 public:
  // Seconds since 1970-01-01 UTC.
  static int64_t Now();
  static void SetNow(int64_t unixSeconds);
  static void ClearOverride();
};

}  // namespace engine
