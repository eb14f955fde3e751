// pawtrail: the game. It opens a portrait window and plays; `--headless` runs the same loop
// without a window. `--frames N` stops after N frames, `--screenshot FILE` writes the last frame
// as a PNG, `--input FILE` plays an input script (engine/input/input_script.hpp) on top of the
// devices, `--record FILE` writes the input the run received as such a script, and `--replay FILE`
// plays one in place of the devices, until the recording's end. Once the game
// is announced a plain run opens the start menu; `--level N` loads that level instead and
// `--screen NAME` opens a screen over it (the panel's class name); `--print-course` prints
// that level's course, one section per line, and exits; `--camera-z Z` moves the main camera Z
// units up the course once the level is in, to look at a stretch of it. `--scene NAME`
// starts from another scene than "Startup" (a showcase of models, say). `--autoplay` lets the bot
// (game/bot) play; `--levels A..B` starts at level A, reports each level of the range on standard
// output and stops after level B, with exit status 0 only when every one was won.
// `--audio-out FILE.wav` writes every sample the run mixed (what was played, or would have been
// without a sound card) as a WAV file at the end; `--log-events` logs every event the game sends,
// with its frame.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/frame_pacing.hpp"
#include "app/frame_stats.hpp"
#include "app/level_start.hpp"
#include "framework/core/messenger_system.hpp"
#include "framework/core/service_locator.hpp"
#include "game/screens/screen_names.hpp"
#include "app/run_options.hpp"
#include "engine/audio/audio_module.hpp"
#if defined(__EMSCRIPTEN__)
#include "app/browser.hpp"
#endif
#include "engine/core/content.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/float_text.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input_module.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/data_folder.hpp"
#include "engine/platform/files.hpp"
#include "engine/platform/wall_clock.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "game/bot/bot.hpp"
#include "game/bot/level_runs.hpp"

namespace {

// Set by SIGINT/SIGTERM while recording: the loop stops after the frame, so the recording is
// written.
volatile std::sig_atomic_t g_stopSignal = 0;
void StopOnSignal(int) { g_stopSignal = 1; }

std::string FolderOf(const std::string& file) {
  const std::string folder = std::filesystem::path(file).parent_path().string();
  return folder.empty() ? "." : folder;
}

// Steps the real start-up until the level is instantiated, then prints its course on standard
// output; log lines other than information go to standard error, so the output is the course.
bool GameAnnounced() {
  return Tessel::ServiceLocator::IsAlive() && Tessel::ServiceLocator::Instance()->GameLoaded();
}

bool GameFailed() {
  return Tessel::ServiceLocator::IsAlive() && Tessel::ServiceLocator::Instance()->GameFailed();
}

int PrintCourse(engine::Engine& engine, app::LevelStart& levelStart, float dt) {
  constexpr int kMaxFrames = 3600;
  for (int i = 0; i < kMaxFrames && !levelStart.Instantiated() && !engine.QuitRequested(); ++i) {
    engine.Step(dt);
    levelStart.AfterFrame();
  }
  if (!levelStart.Instantiated()) {
    std::fprintf(stderr, "pawtrail: the level was not instantiated\n");
    return 1;
  }
  const std::vector<std::string> lines = levelStart.CourseLines();
  if (lines.empty()) {
    std::fprintf(stderr, "pawtrail: the level has no course\n");
    return 1;
  }
  for (const std::string& line : lines) std::printf("%s\n", line.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::ParseRunOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "pawtrail: %s\n%s\n", error.c_str(), app::UsageLine());
    return 2;
  }
  if (!options->screen.empty() && !screens::IsScreenName(options->screen)) {
    std::fprintf(stderr, "pawtrail: unknown screen \"%s\"; screens: %s\n%s\n", options->screen.c_str(),
                 screens::ScreenNamesLine().c_str(), app::UsageLine());
    return 2;
  }
  if (options->help) {
    std::printf("%s\n%s", app::UsageLine(), app::HelpText());
    return 0;
  }
  if (!options->replay.empty() && (!options->inputScript.empty() || options->autoplay)) {
    std::fprintf(stderr, "pawtrail: --replay plays a recording alone; give it without --input and --autoplay\n%s\n",
                 app::UsageLine());
    return 2;
  }
  if (!options->record.empty() && !engine::Files::IsDirectory(FolderOf(options->record))) {
    std::fprintf(stderr, "pawtrail: --record %s: the folder for it does not exist\n", options->record.c_str());
    return 2;
  }
  if (options->headless && !options->screenshot.empty()) {
    std::fprintf(stderr, "pawtrail: --screenshot needs a window; headless runs draw nothing\n");
    return 2;
  }
  if (!options->screenshot.empty() && options->frames.value_or(0) < 1) {
    std::fprintf(stderr, "pawtrail: --screenshot needs --frames N (N at least 1): the last frame is written\n");
    return 2;
  }
  if (options->levels && options->level) {
    std::fprintf(stderr, "pawtrail: --levels names the first level already; give it without --level\n%s\n", app::UsageLine());
    return 2;
  }
  if (options->levels) options->level = options->levels->first;
  if (!options->dataDir.empty()) engine::DataFolder::SetOverride(options->dataDir);
  // Headless runs on a folder of their own are tests, bots and benchmarks on scratch data: their
  // saves are still replaced atomically, but need not wait for the disk. One on the player's own
  // folder still does.
  if (options->headless && !options->dataDir.empty()) engine::Files::SetFlushToDisk(false);

  engine::EngineOptions eo;
  if (options->seed) eo.randomSeed = *options->seed;
  eo.presents = !options->headless;
  engine::Engine engine(eo);
  if (options->now) engine::WallClock::SetNow(*options->now);

  // Input first: the frame's input is in place before the renderer looks at the window size.
  auto* input = engine.AddModule<engine::InputModule>();
  if (!options->inputScript.empty() && !input->LoadScript(options->inputScript, error)) {
    std::fprintf(stderr, "pawtrail: %s\n%s\n", error.c_str(), app::UsageLine());
    return 2;
  }
  bool replayEnds = false;  // the recording says where its run stopped
  std::vector<float> replayFrameTimes;  // by frame, from a run timed by the clock; -1: none
  engine::RendererOptions ro;
  ro.headless = options->headless;
  if (!options->replay.empty()) {
    std::vector<engine::InputEvent> events;
    if (!engine::InputScript::Load(options->replay, events, error)) {
      std::fprintf(stderr, "pawtrail: %s\n", error.c_str());
      return 2;
    }
    replayFrameTimes = engine::InputScript::TakeFrameTimes(events);
    // On standard error only, so the log stays comparable with the recorded run's.
    const auto recorded = app::RecordedShapingOptions(engine::Files::ReadAll(options->replay).value_or(""));
    if (recorded && *recorded != app::ShapingOptions(args))
      std::fprintf(stderr, "pawtrail: warning: %s was recorded with \"%s\", this replay runs with \"%s\", so it may not repeat the run\n",
                   options->replay.c_str(), recorded->c_str(), app::ShapingOptions(args).c_str());
    replayEnds = std::any_of(events.begin(), events.end(),
                             [](const engine::InputEvent& e) { return e.kind == engine::InputEventKind::Quit; });
    // Headless, the screen has the recorded window's size from the start, while the scene loads,
    // as the window had it.
    for (const engine::InputEvent& e : events)
      if (e.frame == 1u && e.kind == engine::InputEventKind::ScreenSize) {
        ro.headlessWidth = e.width;
        ro.headlessHeight = e.height;
      }
    input->AddScript(std::move(events));
    input->IgnoreLiveInput(true);
  }
  if (!options->record.empty()) {
    input->RecordTo(options->record, app::ReplayNote(args));
    std::signal(SIGINT, StopOnSignal);
    std::signal(SIGTERM, StopOnSignal);
  }
  auto* renderer = engine.AddModule<engine::Renderer>(ro);
  if (!options->headless && !renderer->HasWindow()) {
    std::fprintf(stderr, "pawtrail: %s (use --headless to run without a window)\n", renderer->WindowError().c_str());
    return 1;
  }

  // Sound is mixed in every run; a headless one asks for no sound card.
  engine::AudioOptions audioOptions;
  audioOptions.openDevice = !options->headless;
  audioOptions.capture = !options->audioOut.empty();
  auto* audio = engine.AddModule<engine::AudioModule>(audioOptions);

  if (options->printCourse) {
    engine::Log::SetConsoleEnabled(false);
    engine::Log::AddSink([](const engine::LogEntry& e) {
      if (e.level != engine::LogLevel::Info)
        std::fprintf(stderr, "%s%s\n", e.level == engine::LogLevel::Error ? "[error] " : "[warning] ", e.message.c_str());
    });
  }
  engine::Log::Info("Pawtrail " PAWTRAIL_VERSION " starting (content folder " + engine.Content().Root() +
                    ", data folder " + engine::DataFolder::Path() + ")");
  const bool loadAtStart = options->level || options->printCourse || !options->screen.empty();
  app::LevelStart levelStart(options->level, loadAtStart);
  // Without a level to start, the run begins at the start menu; a named screen opens over the level.
  const std::string startScreen = loadAtStart ? options->screen : "UI_MainMenu";
  if (!engine.LoadSceneNow(options->scene)) return 1;
  if (options->logEvents)
    if (auto* messenger = Tessel::ServiceLocator::GetSystem<Tessel::MessengerSystem>()) messenger->debug = true;
  const float fixedDt = options->dt.value_or(1.0f / 60.0f);
  if (options->printCourse) return PrintCourse(engine, levelStart, fixedDt);

  std::optional<bot::Bot> player;
  if (options->autoplay) player.emplace(*input);
  std::optional<bot::LevelRuns> runs;
  if (options->levels) {
    runs.emplace(options->levels->first, options->levels->second, stdout);
    if (player) runs->reasons = [&player] { return player->Trouble(); };
  }

  // Headless without --frames runs for a few seconds (a replay, to the recording's end; a range
  // of levels, until its end); a window runs until it is closed.
  const bool headless = options->headless;
  const int frames = options->frames.value_or(headless && !replayEnds && !runs ? 300 : -1);
  const bool realTime = !options->dt && !headless;
  input->RecordFrameTimes(realTime || !replayFrameTimes.empty());
  auto last = app::FrameClock::now();
  bool cameraMoved = false;
  bool screenOpened = false;
  bool gameFailed = false;
  int i = 0;
  app::FrameStats stats;
  // One frame of the loop; false once the run is over.
  auto nextFrame = [&]() -> bool {
    if ((frames >= 0 && i >= frames) || engine.QuitRequested() || g_stopSignal) return false;
    float dt = fixedDt;
    if (realTime) {
#if !defined(__EMSCRIPTEN__)
      std::this_thread::sleep_for(app::FrameWait(app::FrameClock::now() - last, engine::Time::TargetFrameRate()));
#endif
      auto now = app::FrameClock::now();
      dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
      last = now;
    }
    if (static_cast<size_t>(i) < replayFrameTimes.size() && replayFrameTimes[static_cast<size_t>(i)] >= 0)
      dt = replayFrameTimes[static_cast<size_t>(i)];
    if (!options->screenshot.empty() && i == frames - 1) renderer->RequestScreenshot(options->screenshot);
    engine.Step(dt);
    stats.Add(engine.LastFrameCost());
    levelStart.AfterFrame();
    // The bot first, so that what it saw this frame is there to explain a level lost in it.
    if (player) {
      if (runs && runs->Replacing())
        player->KeepStill();
      else
        player->AfterFrame();
    }
    if (runs) {
      runs->AfterFrame();
      if (runs->Finished()) return false;
    }
    // Without its game scene a window would stay blank and a headless run would pass for a good one.
    if (GameFailed()) {
      gameFailed = true;
      std::fprintf(stderr, "pawtrail: the game scene could not be loaded (see the log for why)\n");
      if (runs) runs->Stop("the game scene could not be loaded (see the log for why)");
      return false;
    }
    if (!startScreen.empty() && !screenOpened && (loadAtStart ? levelStart.Instantiated() : GameAnnounced())) {
      screenOpened = true;
      screens::OpenScreen(startScreen);
    }
    if (options->cameraZ && levelStart.Instantiated() && !cameraMoved) {
      cameraMoved = true;
      if (engine::Camera* camera = engine::Camera::Main())
        camera->transform().SetPosition(camera->transform().Position() + engine::Vec3{0, 0, *options->cameraZ});
    }
    ++i;
    return true;
  };
#if defined(__EMSCRIPTEN__)
  // The page's animation frames drive the loop from here on; main's locals stay alive.
  app::RunInBrowser(nextFrame, stats);
#else
  while (nextFrame()) {
  }
#endif
  // Wall-clock figures differ from run to run, so only a run that asks logs them (bench/web).
  if (const char* wanted = std::getenv("PAWTRAIL_FRAME_COST"); wanted && *wanted == '1') {
    char cost[160];
    std::snprintf(cost, sizeof cost, "Frame cost: simulation %.3f ms, drawing %.3f ms (means over %llu frames)",
                  stats.MeanSimulationMs(), stats.MeanDrawingMs(), static_cast<unsigned long long>(stats.frames));
    engine::Log::Info(cost);
  }
  // The game time to the last bit, so a replay that timed its frames otherwise shows.
  engine::Log::Info("Pawtrail stopped after " + std::to_string(engine.Timing().frameCount) + " frames, " +
                    engine::ShortestText(engine.Timing().time) + " s of game time");
  if (!input->SaveRecording(error)) {
    std::fprintf(stderr, "pawtrail: %s\n", error.c_str());
    return 1;
  }
  if (!options->screenshot.empty()) {
    if (!renderer->LastScreenshotOk()) {
      std::fprintf(stderr, "pawtrail: the screenshot %s was not written\n", options->screenshot.c_str());
      return 1;
    }
    engine::Log::Info("Screenshot written to " + options->screenshot);
  }
  if (!options->audioOut.empty()) {
    if (!audio->WriteCapture(options->audioOut)) {
      std::fprintf(stderr, "pawtrail: the sound file %s was not written\n", options->audioOut.c_str());
      return 1;
    }
    engine::Log::Info("Sound written to " + options->audioOut);
  }
  if (gameFailed || (runs && !(runs->Finished() && runs->AllWon()))) return 1;
  return 0;
}
