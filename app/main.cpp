// pawtrail: the game. It opens a portrait window and plays; `--headless` runs the same loop
// without a window. `--frames N` stops after N frames, `--screenshot FILE` writes the last frame
// as a PNG, `--input FILE` replays an input script (engine/input/input_script.hpp).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/frame_pacing.hpp"
#include "app/run_options.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input_module.hpp"
#include "engine/platform/data_folder.hpp"
#include "engine/platform/wall_clock.hpp"
#include "engine/render/renderer.hpp"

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
  if (options->headless && !options->screenshot.empty()) {
    std::fprintf(stderr, "pawtrail: --screenshot needs a window; headless runs draw nothing\n");
    return 2;
  }
  if (!options->screenshot.empty() && options->frames.value_or(0) < 1) {
    std::fprintf(stderr, "pawtrail: --screenshot needs --frames N (N at least 1): the last frame is written\n");
    return 2;
  }
  if (!options->dataDir.empty()) engine::DataFolder::SetOverride(options->dataDir);

  engine::EngineOptions eo;
  if (options->seed) eo.randomSeed = *options->seed;
  engine::Engine engine(eo);
  if (options->now) engine::WallClock::SetNow(*options->now);

  // Input first: the frame's input is in place before the renderer looks at the window size.
  auto* input = engine.AddModule<engine::InputModule>();
  if (!options->inputScript.empty() && !input->LoadScript(options->inputScript, error)) {
    std::fprintf(stderr, "pawtrail: %s\n", error.c_str());
    return 2;
  }
  engine::RendererOptions ro;
  ro.headless = options->headless;
  auto* renderer = engine.AddModule<engine::Renderer>(ro);
  if (!options->headless && !renderer->HasWindow()) {
    std::fprintf(stderr, "pawtrail: %s (use --headless to run without a window)\n", renderer->WindowError().c_str());
    return 1;
  }

  engine::Log::Info("Pawtrail " PAWTRAIL_VERSION " starting (data folder " + engine::DataFolder::Path() + ")");
  if (!engine.LoadSceneNow("Startup")) return 1;

  // Headless without --frames runs for a few seconds; a window runs until it is closed.
  const bool headless = options->headless;
  const int frames = options->frames.value_or(headless ? 300 : -1);
  const float fixedDt = options->dt.value_or(1.0f / 60.0f);
  const bool realTime = !options->dt && !headless;
  auto last = app::FrameClock::now();
  for (int i = 0; (frames < 0 || i < frames) && !engine.QuitRequested(); ++i) {
    float dt = fixedDt;
    if (realTime) {
      std::this_thread::sleep_for(app::FrameWait(app::FrameClock::now() - last, engine::Time::TargetFrameRate()));
      auto now = app::FrameClock::now();
      dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
      last = now;
    }
    if (!options->screenshot.empty() && i == frames - 1) renderer->RequestScreenshot(options->screenshot);
    engine.Step(dt);
  }
  engine::Log::Info("Pawtrail stopped after " + std::to_string(engine.Timing().frameCount) + " frames");
  if (!options->screenshot.empty()) {
    if (!renderer->LastScreenshotOk()) {
      std::fprintf(stderr, "pawtrail: the screenshot %s was not written\n", options->screenshot.c_str());
      return 1;
    }
    engine::Log::Info("Screenshot written to " + options->screenshot);
  }
  return 0;
}
