// pawtrail: the game. `--headless --frames N` runs the same loop without a window.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/run_options.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/data_folder.hpp"
#include "engine/platform/wall_clock.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::ParseRunOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "pawtrail: %s\n%s\n", error.c_str(), app::UsageLine());
    return 2;
  }
  if (options->help) {
    std::printf("%s\n", app::UsageLine());
    return 0;
  }
  if (!options->dataDir.empty()) engine::DataFolder::SetOverride(options->dataDir);

  engine::EngineOptions eo;
  if (options->seed) eo.randomSeed = *options->seed;
  engine::Engine engine(eo);
  if (options->now) engine::WallClock::SetNow(*options->now);

  engine::Log::Info("Pawtrail " PAWTRAIL_VERSION " starting (data folder " + engine::DataFolder::Path() + ")");
  if (!engine.LoadSceneNow("Startup")) return 1;

  // Until the window exists every run is headless; without --frames it runs for a few seconds.
  const int frames = options->frames.value_or(300);
  const float fixedDt = options->dt.value_or(1.0f / 60.0f);
  const bool realTime = !options->dt && !options->headless;
  auto last = std::chrono::steady_clock::now();
  for (int i = 0; i < frames && !engine.QuitRequested(); ++i) {
    float dt = fixedDt;
    if (realTime) {
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
      auto now = std::chrono::steady_clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    engine.Step(dt);
  }
  engine::Log::Info("Pawtrail stopped after " + std::to_string(engine.Timing().frameCount) + " frames");
  return 0;
}
