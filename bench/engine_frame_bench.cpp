// Targets: a frame over 10,000 active components costs at most 0.1 ms and allocates nothing in
// steady state; Instantiate of a 50-object, 150-component template costs at most 100 us.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.hpp"
#include "engine/core/content.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

#include "engine/reflect/type_builder.hpp"

namespace {

struct Ticker : engine::Component {
  float speed = 1;
  int ticks = 0;
  engine::Ref<engine::SceneObject> buddy;
  void OnFrame() override { ++ticks; }
  void OnLateFrame() override { ticks += 2; }
};

}  // namespace

PAWTRAIL_REFLECT(Ticker, "Bench.Ticker") {
  t.Base<engine::Component>();
  t.Field("speed", &Ticker::speed);
  t.Field("ticks", &Ticker::ticks);
  t.Field("buddy", &Ticker::buddy);
}

static void FrameDispatch10k(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::Engine e;
  for (int i = 0; i < 1000; ++i) {
    auto* o = e.CreateObject("o");
    for (int k = 0; k < 10; ++k) o->AddComponent<Ticker>();
  }
  for (int i = 0; i < 10; ++i) e.Step(1.0f / 60.0f);  // warm up: first-frame hooks, vectors at size
  long before = bench::g_allocations.load();
  for (auto _ : state) e.Step(1.0f / 60.0f);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::g_allocations.load() - before) / static_cast<double>(state.iterations());
  state.counters["components"] = static_cast<double>(e.LiveComponentCount());
}
BENCHMARK(FrameDispatch10k)->Unit(benchmark::kMicrosecond);

static void Instantiate50Objects150Components(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::Engine e;
  // 1 root + 49 children in two levels, three components each, references across the tree.
  engine::SceneObject* root = e.CreateObject("root");
  std::vector<engine::SceneObject*> objs{root};
  for (int i = 0; i < 49; ++i) {
    auto* o = e.CreateObject("part");
    o->transform().SetParent(&objs[static_cast<size_t>(i / 7)]->transform(), false);
    objs.push_back(o);
  }
  for (size_t i = 0; i < objs.size(); ++i)
    for (int k = 0; k < 3; ++k) objs[i]->AddComponent<Ticker>()->buddy = objs[(i + 1) % objs.size()];
  for (auto _ : state) {
    engine::SceneObject* copy = e.Instantiate(*root);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    e.DestroyImmediate(copy);
    state.ResumeTiming();
  }
}
BENCHMARK(Instantiate50Objects150Components)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
