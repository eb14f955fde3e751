// One immediate MessengerSystem send to 100 listeners (debug off). Target: no allocation per
// send once the snapshot lists have grown (allocs_per_send = 0).
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "framework/core/messenger_system.hpp"
#include "framework/core/service_locator.hpp"

namespace {

struct Tick : Tessel::IGameEvent {};

// The handler only bumps a counter, so the time measured is nearly all dispatch.
class Ear : public engine::Component {
 public:
  int heard = 0;
  void OnTick(const Tick&) { ++heard; }
};

void BM_MessengerSendTo100Listeners(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Engine engine;
  // The locator component is put in the scene first, because AddSystem on the next line is a
  // static call with no object of its own to work on.
  engine.CreateObject("ServiceLocator")->AddComponent<Tessel::ServiceLocator>();
  auto* messenger = Tessel::ServiceLocator::AddSystem<Tessel::MessengerSystem>();
  const Tessel::MessengerSystem::Priority priorities[] = {Tessel::MessengerSystem::Priority::High,
                                                          Tessel::MessengerSystem::Priority::Normal,
                                                          Tessel::MessengerSystem::Priority::Low};
  // i % 3 deals the listeners out over the three priorities: 34 High (i = 0, 3, ... 99), 33 Normal
  // and 33 Low, so each send passes through every priority.
  for (int i = 0; i < 100; ++i) {
    Ear* ear = engine.CreateObject("Ear")->AddComponent<Ear>();
    messenger->AddListener(Tessel::BindCallback<&Ear::OnTick>(ear), priorities[i % 3]);
  }
  const Tick tick;
  messenger->Send(tick);  // grows the snapshot list once
  // Read after the warm-up send, so setup and the first growth of the list stay out of the count.
  const long before = bench::g_allocations.load();
  for (auto _ : state) messenger->Send(tick);
  state.counters["allocs_per_send"] =
      static_cast<double>(bench::g_allocations.load() - before) / static_cast<double>(state.iterations());
  // An item is one listener call, 100 per send, so the reported rate is callbacks per second.
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_MessengerSendTo100Listeners)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
