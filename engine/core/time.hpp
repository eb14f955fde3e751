#pragma once
// Frame time, fixed step, time since start, time scale, target frame rate.
#include <cstdint>

namespace engine {

struct TimeState {
  float deltaTime = 0;           // scaled seconds since the previous frame (fixed step inside a step)
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  double time = 0;               // scaled seconds since start
  double unscaledTime = 0;
  float timeScale = 1;
  int targetFrameRate = -1;      // -1: as fast as the display allows
  uint64_t frameCount = 0;
  bool inFixedStep = false;
  float frameDeltaTime = 0;      // the frame's scaled delta, kept while fixed steps run
};

// Static access to the current engine's clock.
class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static double TimeSinceStart();
  static double UnscaledTime();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  static uint64_t FrameCount();
};

}  // namespace engine
