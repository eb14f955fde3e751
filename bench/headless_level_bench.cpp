// The headless game as a bot or CI runs it: the real `pawtrail` executable, from process start.
// Target: a level plays at least 2,000 times faster than real time (60 s of game time at the
// default frame time in at most 30 ms of wall time, start-up included), idle and played by the
// bot (--autoplay), each level from its start through the loader, popups and yard as a person
// plays it; start-up to the level being in place stays small. Counters: `realtime_x` is game
// seconds per wall second, `cpu_ms` the processor time the game took per run (steadier than wall
// time on a busy machine); for the bot's runs `game_s` is the run's frames at 1/60 s,
// `cpu_realtime_x` the game seconds per processor second, and `play_realtime_x` the same without
// the start-up (`startup_ms`, as in StartUpToLevelReady).
// Run (pin it on a shared machine):
//   taskset -c 3 build/bench/headless_level_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// PAWTRAIL_BENCH_LEVEL picks another level (default 10) for the idle and start-up runs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string Level() {
  const char* level = std::getenv("PAWTRAIL_BENCH_LEVEL");
  return level && *level ? level : "10";
}

// Processor time of the runs so far, seconds.
double g_cpuSeconds = 0;

std::string DataDir() {
  static const std::string dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("pawtrail-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d.string();
  }();
  return dir;
}

// Runs the game with these arguments, its standard output into `output` (or thrown away when
// null); false when it did not exit with 0. A bot's run exits with 1 when it lost a level.
bool RunGame(std::vector<std::string> args, std::string* output = nullptr, int* exitStatus = nullptr) {
  const std::string dataDir = DataDir();
  const std::string outputPath = dataDir + "/output.txt";
  args.insert(args.begin(), PAWTRAIL_APP_PATH);
  args.insert(args.end(), {"--headless", "--data-dir", dataDir, "--now", "1800000000", "--seed", "1"});
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, output ? outputPath.c_str() : "/dev/null",
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return false;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  g_cpuSeconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                  static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  if (output) {
    std::ifstream in(outputPath);
    std::ostringstream text;
    text << in.rdbuf();
    *output = text.str();
  }
  if (exitStatus) *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The frames a run reports in its last line ("Pawtrail stopped after N frames, ..."), or -1.
long FramesRun(const std::string& output) {
  const std::string marker = "Pawtrail stopped after ";
  const size_t at = output.rfind(marker);
  return at == std::string::npos ? -1 : std::atol(output.c_str() + at + marker.size());
}

// Process start until the level is instantiated (the course printer stops right there).
void CountCpu(benchmark::State& state, double before) {
  state.counters["cpu_ms"] = benchmark::Counter((g_cpuSeconds - before) * 1000.0 / static_cast<double>(state.iterations()));
}

void StartUpToLevelReady(benchmark::State& state) {
  const double before = g_cpuSeconds;
  for (auto _ : state)
    if (!RunGame({"--level", Level(), "--print-course"})) state.SkipWithError("pawtrail failed");
  CountCpu(state, before);
}
BENCHMARK(StartUpToLevelReady)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole minute of a level with nobody at the controls, start-up included.
void LevelMinuteIdle(benchmark::State& state) {
  const float dt = static_cast<float>(state.range(0)) / 10000.0f;
  const int frames = static_cast<int>(60.0f / dt + 0.5f);
  const double before = g_cpuSeconds;
  for (auto _ : state)
    if (!RunGame({"--level", Level(), "--frames", std::to_string(frames), "--dt", std::to_string(dt)}))
      state.SkipWithError("pawtrail failed");
  state.counters["realtime_x"] = benchmark::Counter(60.0 * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
  CountCpu(state, before);
}
// Frame times in units of 0.1 ms: the default 1/60 s, and coarser ones a bot may use.
BENCHMARK(LevelMinuteIdle)->Arg(166)->Arg(333)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

// The bot plays levels first..last in one run at the default frame time (1/60 s), start-up
// included: one level, the figure the target names, and ten in a row, where start-up counts once.
void BotPlaysLevels(benchmark::State& state) {
  const std::string range = std::to_string(state.range(0)) + ".." + std::to_string(state.range(1));
  const double before = g_cpuSeconds;
  double gameSeconds = 0;
  for (auto _ : state) {
    // Every run from a new player's first start, as the bot's runs are compared.
    state.PauseTiming();
    for (const auto& entry : std::filesystem::directory_iterator(DataDir())) std::filesystem::remove_all(entry.path());
    state.ResumeTiming();
    std::string output;
    int status = 0;
    RunGame({"--autoplay", "--levels", range}, &output, &status);
    const long frames = FramesRun(output);
    if ((status != 0 && status != 1) || frames < 0) {
      state.SkipWithError("pawtrail --autoplay failed");
      break;
    }
    gameSeconds += static_cast<double>(frames) / 60.0;
  }
  const double cpu = g_cpuSeconds - before;
  const double runs = static_cast<double>(state.iterations());
  state.counters["game_s"] = benchmark::Counter(gameSeconds / runs);
  state.counters["realtime_x"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["cpu_realtime_x"] = benchmark::Counter(cpu > 0 ? gameSeconds / cpu : 0);
  CountCpu(state, before);
  // The play alone: the run's processor time less a start-up to its first level in place.
  const double startBefore = g_cpuSeconds;
  RunGame({"--level", std::to_string(state.range(0)), "--print-course"});
  const double startup = g_cpuSeconds - startBefore;
  const double play = cpu / runs - startup;
  state.counters["startup_ms"] = benchmark::Counter(startup * 1000.0);
  state.counters["play_realtime_x"] = benchmark::Counter(play > 0 ? gameSeconds / runs / play : 0);
}
BENCHMARK(BotPlaysLevels)->Args({0, 0})->Args({10, 10})->Args({0, 9})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The runs' data folder goes with the benchmark; left behind, one per run filled /tmp.
  std::error_code ignored;
  std::filesystem::remove_all(DataDir(), ignored);
  return 0;
}
