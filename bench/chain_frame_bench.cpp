// A frame of the game with a walker walking a long square loop and N chained dogs behind it, all
// of it real: the start-up scene's systems, the shipped walker and dog templates, physics, the
// dogs' machines, links, leashes and animators; headless. Targets: 100 dogs at most 0.25 ms a
// frame (median), 1,000 dogs at most 11 times the 100-dog figure, and no heap allocation in a
// steady-state frame. Run:
//   build/bench/chain_frame_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/alloc_counter.hpp"
#include "engine/core/content.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input_module.hpp"
#include "engine/physics/plane_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "framework/core/service_locator.hpp"
#include "game/dogs/dog.hpp"
#include "game/player/player_controller.hpp"
#include "game/rules/game_data.hpp"

namespace {

constexpr float kDt = 1.0f / 60.0f;
// Each leg of the loop; long enough that a chain of 1,000 dogs (1,500 units) never meets itself.
constexpr int kLegFrames = 60 * 120;
constexpr engine::Key kLegs[] = {engine::Key::UpArrow, engine::Key::RightArrow, engine::Key::DownArrow,
                                 engine::Key::LeftArrow};

struct ChainWorld {
  std::unique_ptr<engine::LogCapture> quiet = std::make_unique<engine::LogCapture>();
  std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
  engine::InputModule* input = nullptr;
  PlayerController* walker = nullptr;
  int frame = 0;
  int leg = 0;

  explicit ChainWorld(int dogs) {
    input = engine->AddModule<engine::InputModule>();
    engine->LoadSceneNow("Startup");
    for (int i = 0; i < 3; ++i) engine->Step(kDt);
    engine::SceneObject* floor = engine->CreateObject("Floor");
    floor->SetLayer(engine->GetLayers().NameToLayer("Ground"));
    floor->transform().SetLocalScale({400, 1, 400});
    floor->AddComponent<engine::PlaneCollider>();
    auto& content = engine->Content();
    walker = engine::Instantiate(*content.LoadTemplate("Player/Walker"))->GetComponent<PlayerController>();
    walker->GetComponent<engine::Rigidbody>()->SetPosition({-300, 0, -300});
    engine::SceneObject* dogTemplate = content.LoadTemplate("Dogs/Corgi");
    std::vector<Dog*> made;
    for (int i = dogs; i >= 1; --i) {
      // Laid out in rows behind the walker so a long chain starts on the floor.
      const float back = 1.5f * static_cast<float>(i);
      made.push_back(engine::Instantiate(*dogTemplate, {-300, 0, -300 - back}, engine::Quat::Identity())
                         ->GetComponent<Dog>());
    }
    engine->Step(kDt);
    for (Dog* d : made) {
      walker->AddDogAtHead(d);
      d->Trigger(Dog::PICK_EVENT);
    }
    Press(kLegs[0], true);
  }
  void Press(engine::Key key, bool down) {
    engine::InputEvent e;
    e.key = key;
    e.down = down;
    input->Apply(e);
  }
  void Step() {
    if (++frame % kLegFrames == 0) {
      Press(kLegs[leg], false);
      leg = (leg + 1) % 4;
      Press(kLegs[leg], true);
    }
    engine->Step(kDt);
  }
};

void ChainFrame(benchmark::State& state) {
  const int dogs = static_cast<int>(state.range(0));
  ChainWorld world(dogs);
  // Warm up: the chain stretches out, trails and contact lists reach their working sizes.
  for (int i = 0; i < 1200; ++i) world.Step();
  const long before = bench::g_allocations.load();
  for (auto _ : state) world.Step();
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::g_allocations.load() - before) / static_cast<double>(state.iterations());
  state.counters["chained"] = world.walker->DogsCount();
  if (world.walker->DogsCount() != dogs) state.SkipWithError("the chain lost dogs");
}
BENCHMARK(ChainFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
