/*
 * Reads the system clock, or, once a start time is fixed, adds the engine time that has passed
 * since then.
 */
#include "engine/platform/wall_clock.hpp"

#include <chrono>

#include "engine/core/engine.hpp"

namespace engine {
namespace {
std::optional<int64_t> g_fixedStart;
double g_fixedAt = 0;  // engine unscaled time when the override was set
double EngineSeconds() {
  Engine* e = Engine::Instance();
  return e ? e->Timing().unscaledTime : 0.0;
}
}  // namespace

int64_t WallClock::Now() {
  // Fixed to 1000 at engine time 2.5, it reads 1003 at 6.0: the 3.5 seconds are truncated.
  if (g_fixedStart) return *g_fixedStart + static_cast<int64_t>(EngineSeconds() - g_fixedAt);
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void WallClock::SetNow(int64_t unixSeconds) {
  g_fixedStart = unixSeconds;
  g_fixedAt = EngineSeconds();
}

void WallClock::ClearOverride() { g_fixedStart.reset(); }

}  // namespace engine
