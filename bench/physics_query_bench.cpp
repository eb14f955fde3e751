// The cost of one physics query in a settled world the size of a long level: 400 static boxes
// (fences, trees, benches), 60 dynamic capsules (dogs) and 20 kinematic boxes (cars). Each query
// runs from a different place along the course. "Joined" runs the same queries with three
// colliders that joined since the last step, as in a frame where a car comes in; queries take
// those in as they stand, without building them into the world. No query allocates.
#include <benchmark/benchmark.h>

#include <array>

#include "bench/alloc_counter.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics.hpp"

namespace {

constexpr float kStep = 0.02f;
constexpr float kLength = 400;  // along z

struct World {
  engine::LogCapture quiet;
  engine::Engine engine{[] {
    engine::EngineOptions o;
    o.fixedDeltaTime = kStep;
    return o;
  }()};

  explicit World(bool joined) {
    auto* ground = engine.CreateObject("Ground");
    ground->transform().SetLocalScale({4, 1, kLength / 10});
    ground->transform().SetPosition({0, 0, kLength / 2});
    ground->AddComponent<engine::PlaneCollider>();
    for (int i = 0; i < 400; ++i) {
      auto* prop = engine.CreateObject("Prop");
      prop->transform().SetPosition({(i % 2 ? -1.0f : 1.0f) * (4 + static_cast<float>(i % 5)), 0.5f, kLength * static_cast<float>(i) / 400});
      prop->AddComponent<engine::BoxCollider>();
    }
    for (int i = 0; i < 60; ++i) {
      auto* dog = engine.CreateObject("Dog");
      dog->transform().SetPosition({static_cast<float>(i % 5) - 2, 0.5f, kLength * static_cast<float>(i) / 60});
      dog->AddComponent<engine::Rigidbody>()->freezeRotationX = true;
      dog->AddComponent<engine::CapsuleCollider>()->radius = 0.3f;
    }
    for (int i = 0; i < 20; ++i) {
      auto* car = engine.CreateObject("Car");
      car->transform().SetPosition({0, 0.6f, kLength * (static_cast<float>(i) + 0.5f) / 20});
      car->AddComponent<engine::Rigidbody>()->isKinematic = true;
      car->AddComponent<engine::BoxCollider>()->size = {2, 1, 1};
    }
    for (int i = 0; i < 50; ++i) engine.Step(kStep);  // settled; scratch buffers at their size
    if (joined)
      for (int i = 0; i < 3; ++i) {
        auto* car = engine.CreateObject("New car");
        car->transform().SetPosition({-8, 0.6f, kLength * static_cast<float>(i + 1) / 4});
        car->AddComponent<engine::Rigidbody>()->isKinematic = true;
        car->AddComponent<engine::BoxCollider>()->size = {2, 1, 1};
      }
  }
};

// Places along the course, a new one for each query.
engine::Vec3 Place(long i) { return {0, 0.5f, static_cast<float>((i * 37) % static_cast<long>(kLength))}; }

void Report(benchmark::State& state, long before, long hits) {
  const double n = static_cast<double>(state.iterations());
  state.counters["allocs_per_query"] = static_cast<double>(bench::g_allocations.load() - before) / n;
  state.counters["hits_per_query"] = static_cast<double>(hits) / n;
}

void OverlapSphere(benchmark::State& state) {
  World w(state.range(0) != 0);
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Get();
  std::array<engine::Collider*, 30> found{};
  long i = 0, hits = 0;
  const long before = bench::g_allocations.load();
  for (auto _ : state) hits += physics.OverlapSphere(Place(i++), 5, found);
  Report(state, before, hits);
}
BENCHMARK(OverlapSphere)->ArgName("joined")->Arg(0)->Arg(1);

void Raycast(benchmark::State& state) {
  World w(state.range(0) != 0);
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Get();
  engine::RaycastHit hit;
  long i = 0, hits = 0;
  const long before = bench::g_allocations.load();
  for (auto _ : state) hits += physics.Raycast({Place(i++), {-1, 0, 0}}, hit, 60);
  Report(state, before, hits);
}
BENCHMARK(Raycast)->ArgName("joined")->Arg(0)->Arg(1);

void BoxCast(benchmark::State& state) {
  World w(state.range(0) != 0);
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Get();
  std::array<engine::RaycastHit, 8> hits{};
  long i = 0, count = 0;
  const long before = bench::g_allocations.load();
  for (auto _ : state) count += physics.BoxCast(Place(i++), {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hits, engine::Quat::Identity(), 20);
  Report(state, before, count);
}
BENCHMARK(BoxCast)->ArgName("joined")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
