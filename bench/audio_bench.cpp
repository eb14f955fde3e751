// Targets: rendering every shipped sound recipe (what the game does at start-up) costs well under
// 50 ms; a frame's mix (735 samples, sixteen effects and a tune) costs at most 0.1 ms and
// allocates nothing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/alloc_counter.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/audio/sound_recipe.hpp"
#include "engine/audio/synth.hpp"
#include "engine/core/content.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"

namespace {

// Lists the content's Audio folder, so a new .json recipe there joins both benchmarks by itself.
// "tune.json" is asked for as "Audio/tune", and one that does not load is left out.
std::vector<engine::SoundRecipe*> ShippedRecipes(engine::Engine& e) {
  std::vector<engine::SoundRecipe*> recipes;
  for (const std::string& entry : engine::Files::List(engine::Files::Join(e.Content().Root(), "Audio")))
    if (entry.size() > 5 && entry.substr(entry.size() - 5) == ".json")
      if (auto* r = e.Content().LoadAsset<engine::SoundRecipe>("Audio/" + entry.substr(0, entry.size() - 5)))
        recipes.push_back(r);
  return recipes;
}

}  // namespace

static void RenderShippedRecipes(benchmark::State& state) {
  // Declared before the engine, so it is in place for the engine's construction and outlives it.
  engine::LogCapture quiet;
  engine::Engine e;
  const auto recipes = ShippedRecipes(e);
  size_t bytes = 0;
  for (auto _ : state) {
    // Starting from zero each pass makes the counter the size of one full set, not of all
    // iterations together.
    bytes = 0;
    for (const auto* r : recipes) {
      auto sound = engine::RenderSound(*r);
      bytes += sound->samples.size() * sizeof(float);
      benchmark::DoNotOptimize(sound);
    }
  }
  state.counters["recipes"] = static_cast<double>(recipes.size());
  state.counters["MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(RenderShippedRecipes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

static void MixOneFrame(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::Engine e;
  const auto recipes = ShippedRecipes(e);
  std::vector<std::shared_ptr<const engine::SoundBuffer>> sounds;
  // Rendered ahead of the loop, so neither its time nor its allocations count towards a frame.
  for (const auto* r : recipes) sounds.push_back(engine::RenderSound(*r));
  engine::Mixer mixer;
  std::vector<float> out(735);
  long before = 0;
  size_t next = 0;
  int frame = 0;
  for (auto _ : state) {
    // The first ten frames are a warm-up; allocations count from the eleventh.
    if (frame == 10) before = bench::g_allocations.load();
    // Keep every voice busy, taking voices from the quietest as the game would.
    for (int k = 0; k < 2; ++k) {
      // `next` runs on across frames: with five sounds, frame 0 starts 0 and 1, frame 1 starts 2
      // and 3, frame 2 starts 4 and 0.
      const auto& s = sounds[next++ % sounds.size()];
      if (s->loop)
        mixer.PlayMusic(s, 1.0f, 0.7f);
      else
        mixer.Play(s);
    }
    mixer.Mix(out.data(), static_cast<int>(out.size()));
    benchmark::DoNotOptimize(out.data());
    ++frame;
  }
  // A run of 1,010 frames divides by 1,000; one of ten or fewer never set `before` and reports 0.
  state.counters["allocs_per_frame"] =
      frame > 10 ? static_cast<double>(bench::g_allocations.load() - before) / static_cast<double>(frame - 10) : 0.0;
  state.counters["voices"] = mixer.ActiveVoiceCount();
}
BENCHMARK(MixOneFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
