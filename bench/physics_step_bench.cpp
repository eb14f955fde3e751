// Targets: a physics step with 500 dynamic bodies and 50 kinematic movers on a plane, each body
// running one overlap-sphere query of radius 10 per step, costs at most 3 ms; 1,000 bodies cost
// at most 2.5 times as much as 500 (no quadratic growth: the field grows with the count, so the
// bodies keep the same density); a step allocates nothing in steady state.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

#include "bench/alloc_counter.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics.hpp"

namespace {

constexpr float kStep = 0.02f;
constexpr float kSpacing = 4;  // between neighbouring bodies at the start

// A dog-like body: steered by velocity, looking around itself once per step.
struct Sniffer : engine::Component {
  engine::Rigidbody* body = nullptr;
  engine::PhysicsWorld* world = nullptr;
  std::array<engine::Collider*, 30> found{};
  float heading = 0;
  long hits = 0;

  void OnCreate() override {
    body = GetComponent<engine::Rigidbody>();
    world = &engine::PhysicsWorld::Get();
  }
  void OnPhysicsStep() override {
    heading += 0.02f;
    body->SetVelocity({2 * std::cos(heading), body->Velocity().y, 2 * std::sin(heading)});
    const int n = world->OverlapSphere(transform().Position(), 10, found);
    hits += n;
  }
};

// A car: a kinematic box driven back and forth across the field by its transform.
struct Shuttle : engine::Component {
  float speed = 4, from = 0, to = 0;
  void OnFrame() override {
    engine::Vec3 p = transform().Position();
    p.x += speed * engine::Time::DeltaTime();
    if (p.x > to || p.x < from) speed = -speed;
    transform().SetPosition(p);
  }
};

void Build(engine::Engine& e, int bodies) {
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(bodies))));
  const float extent = side * kSpacing;
  auto* ground = e.CreateObject("Ground");
  ground->transform().SetLocalScale({extent / 10 + 2, 1, extent / 10 + 2});
  ground->transform().SetPosition({extent / 2, 0, extent / 2});
  ground->AddComponent<engine::PlaneCollider>();
  for (int i = 0; i < bodies; ++i) {
    auto* dog = e.CreateObject("Dog");
    dog->transform().SetPosition({(i % side + 0.5f) * kSpacing, 0.5f, (i / side + 0.5f) * kSpacing});
    auto* rb = dog->AddComponent<engine::Rigidbody>();
    rb->freezeRotationX = rb->freezeRotationZ = true;
    auto* capsule = dog->AddComponent<engine::CapsuleCollider>();
    capsule->radius = 0.3f;
    capsule->height = 1;
    dog->AddComponent<Sniffer>()->heading = static_cast<float>(i);
  }
  for (int i = 0; i < 50; ++i) {
    auto* car = e.CreateObject("Car");
    car->transform().SetPosition({(i % 7) * extent / 7, 0.6f, (i + 0.5f) * extent / 50});
    car->AddComponent<engine::Rigidbody>()->isKinematic = true;
    car->AddComponent<engine::BoxCollider>()->size = {2, 1, 1};
    auto* shuttle = car->AddComponent<Shuttle>();
    shuttle->to = extent;
  }
}

void PhysicsStep(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::EngineOptions options;
  options.fixedDeltaTime = kStep;
  engine::Engine e(options);
  const int bodies = static_cast<int>(state.range(0));
  Build(e, bodies);
  for (int i = 0; i < 100; ++i) e.Step(kStep);  // settle; buffers reach their size
  long before = bench::g_allocations.load();
  for (auto _ : state) e.Step(kStep);
  const double steps = static_cast<double>(state.iterations());
  state.counters["allocs_per_step"] = static_cast<double>(bench::g_allocations.load() - before) / steps;
  long hits = 0;
  for (Sniffer* s : e.FindObjectsOfType<Sniffer>()) hits += s->hits;
  state.counters["hits_per_query"] = static_cast<double>(hits) / (steps + 100) / bodies;
  state.counters["touching_pairs"] = static_cast<double>(engine::PhysicsWorld::Get().TouchingPairCount());
}
BENCHMARK(PhysicsStep)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
