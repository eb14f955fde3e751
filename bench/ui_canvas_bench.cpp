// Targets: building the draw list of a busy screen (96 graphics on seven surfaces, 24 of them texts) costs at most
// 0.1 ms a frame and allocates nothing in steady state, and a hit test at most 20 us, so the
// interface stays a small part of a 16 ms frame. Neither grows with the 3D scene beside the
// interface: over a course of 3,000 objects a hit test still costs at most 20 us.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/ui.hpp"

namespace {

// Six panels of twelve images and four texts, on their own surfaces, over a full-screen HUD.
void BuildScreen(engine::Engine& e) {
  auto* root = e.CreateObject("Root");
  root->AddComponent<engine::Canvas>();
  for (int p = 0; p < 6; ++p) {
    auto* panel = e.CreateObject("Panel");
    panel->transform().SetParent(&root->transform(), false);
    panel->AddComponent<engine::Canvas>()->sortingOrder = p * 10;
    auto* prt = panel->AddComponent<engine::RectTransform>();
    prt->size = {900, 1200};
    panel->AddComponent<engine::Image>()->shape = engine::ImageShape::RoundedRect;
    for (int i = 0; i < 15; ++i) {
      auto* item = e.CreateObject("Item");
      item->transform().SetParent(&panel->transform(), false);
      auto* rt = item->AddComponent<engine::RectTransform>();
      rt->position = {0, -500.0f + 70.0f * static_cast<float>(i)};
      rt->size = {800, 60};
      if (i % 4 == 0) {
        auto* t = item->AddComponent<engine::Text>();
        t->SetText("{0} dogs ran away.", {std::to_string(i)});
      } else {
        item->AddComponent<engine::Image>();
        if (i % 4 == 1) item->AddComponent<engine::Button>();
      }
    }
  }
}

// A course beside the interface: 50 sections of 60 props, none of them on a surface.
void BuildCourse(engine::Engine& e) {
  for (int s = 0; s < 50; ++s) {
    auto* section = e.CreateObject("Section");
    for (int i = 0; i < 60; ++i) e.CreateObject("Prop")->transform().SetParent(&section->transform(), false);
  }
}

}  // namespace

static void DrawListBusyScreen(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::Engine e;
  BuildScreen(e);
  auto& ui = engine::UiModule::Get();
  ui.BuildDrawList();  // warm up: fonts, glyph atlases, layout caches
  long before = bench::g_allocations.load();
  size_t quads = 0;
  for (auto _ : state) quads = ui.BuildDrawList().quads.size();
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::g_allocations.load() - before) / static_cast<double>(state.iterations());
  state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(DrawListBusyScreen)->Unit(benchmark::kMicrosecond);

static void HitTestBusyScreen(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::Engine e;
  BuildScreen(e);
  auto& ui = engine::UiModule::Get();
  ui.BuildDrawList();
  for (auto _ : state) benchmark::DoNotOptimize(ui.ButtonAt({540, 960}));
}
BENCHMARK(HitTestBusyScreen)->Unit(benchmark::kMicrosecond);

static void HitTestBesideACourse(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::Engine e;
  BuildScreen(e);
  BuildCourse(e);
  auto& ui = engine::UiModule::Get();
  ui.BuildDrawList();
  for (auto _ : state) benchmark::DoNotOptimize(ui.ButtonAt({540, 960}));
}
BENCHMARK(HitTestBesideACourse)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
