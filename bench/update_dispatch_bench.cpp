// UpdateSystem dispatch over 10,000 BaseComponents: one frame pass and one late pass per
// iteration, and the whole engine frame around them. Target: no allocation per frame
// (allocs_per_frame = 0).
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "framework/core/service_locator.hpp"
#include "framework/core/update_system.hpp"

namespace {

// Each hook does a single addition, which keeps the cost of the calls themselves in the
// foreground.
class Ticker : public Tessel::BaseComponent {
 public:
  float elapsed = 0;
  int lateCalls = 0;
  void OnUpdate(float deltaTime) override { elapsed += deltaTime; }
  void OnLateUpdate() override { ++lateCalls; }
};

constexpr int kComponents = 10000;

// Holds the engine and the 10,000 components for one run. The updates pointer is borrowed and is
// valid only while the engine lives.
struct World {
  engine::Engine engine;
  Tessel::UpdateSystem* updates = nullptr;
  World() {
    engine.CreateObject("ServiceLocator")->AddComponent<Tessel::ServiceLocator>();
    updates = Tessel::ServiceLocator::AddSystem<Tessel::UpdateSystem>();
    for (int i = 0; i < kComponents; ++i) {
      auto* t = engine.CreateObject("Ticker")->AddComponent<Ticker>();
      // Both flags are set, so each component takes part in the frame pass and in the late pass.
      t->updateable = t->lateUpdateable = true;
    }
    for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60.0f);  // past the ready frame, lists grown
  }
};

// An item is one component per iteration, not one call: the dispatch benchmark makes a frame call
// and a late call for each, yet counts 10,000 items.
void Report(benchmark::State& state, long allocationsBefore) {
  const auto frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(bench::g_allocations.load() - allocationsBefore) / frames;
  state.SetItemsProcessed(state.iterations() * kComponents);
}

// Calls the two passes directly instead of stepping the engine, which leaves out the rest of the
// frame. The difference from the benchmark below is what the engine adds.
void BM_UpdateSystemDispatch10k(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  World world;
  const long before = bench::g_allocations.load();
  for (auto _ : state) {
    world.updates->OnUpdate();
    world.updates->OnLateUpdate();
  }
  Report(state, before);
}
BENCHMARK(BM_UpdateSystemDispatch10k)->Unit(benchmark::kMicrosecond);

void BM_EngineFrameWith10kBaseComponents(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  World world;
  // Taken once the world is built and warmed up, so creating the objects is not counted.
  const long before = bench::g_allocations.load();
  for (auto _ : state) world.engine.Step(1.0f / 60.0f);
  Report(state, before);
}
BENCHMARK(BM_EngineFrameWith10kBaseComponents)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
