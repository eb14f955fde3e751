/*
 * Forwards each call to the TimeState of the current engine and keeps no clock of its own, so an
 * engine must exist before any of these is called.
 */
#include "engine/core/time.hpp"

#include "engine/core/engine.hpp"

namespace engine {
namespace {
TimeState& T() { return Engine::Instance()->Timing(); }
}  // namespace

float Time::DeltaTime() { return T().deltaTime; }
float Time::UnscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return T().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float s) {
  // Zero and negative steps are ignored, leaving the previous one.
  if (s > 0) T().fixedDeltaTime = s;
}
double Time::TimeSinceStart() { return T().time; }
double Time::UnscaledTime() { return T().unscaledTime; }
float Time::TimeScale() { return T().timeScale; }
// Unlike the fixed step, a negative scale is not ignored: -0.5 is stored as 0.
void Time::SetTimeScale(float s) { T().timeScale = s < 0 ? 0 : s; }
int Time::TargetFrameRate() { return T().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { T().targetFrameRate = fps; }
uint64_t Time::FrameCount() { return T().frameCount; }

}  // namespace engine
