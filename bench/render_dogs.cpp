// 500 dog-sized models of 15 parts each, drawn by the renderer in a window (Mesa's software
// renderer under Xvfb in CI). Targets: at most 40 draw calls per frame, and no allocation per
// frame once the renderer's buffers have grown (allocs_per_frame). Run:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/render_dogs
// With PAWTRAIL_BENCH_SCREENSHOT=FILE.png the last frame is written there.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/alloc_counter.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/blob_shadow.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/renderer.hpp"

namespace {
using engine::Color;
using engine::Vec3;

// With 15 parts each this makes 7,500 part renderers, plus one for the ground.
constexpr int kDogs = 500;

// Adds one part as a child object of the dog. The mesh name also serves as the object's name. The
// parent is set before the local values, so position, angles and scale are all measured from the
// dog and follow its place and yaw.
void AddPart(engine::SceneObject& dog, const char* mesh, const Vec3& pos, const Vec3& euler, const Vec3& scale,
             const Color& color) {
  auto* part = engine::Engine::Instance()->CreateObject(mesh);
  part->transform().SetParent(&dog.transform(), false);
  part->transform().SetLocalPosition(pos);
  part->transform().SetLocalEulerAngles(euler);
  part->transform().SetLocalScale(scale);
  auto* r = part->AddComponent<engine::MeshRenderer>();
  r->mesh = mesh;
  r->material.color = color;
}

// About a metre long: body, head, snout, nose, two ears, four legs, four paws and a tail.
void BuildDog(const Vec3& at, float yaw, const Color& coat) {
  auto* dog = engine::Engine::Instance()->CreateObject("Dog");
  dog->transform().SetPosition(at);
  dog->transform().SetEulerAngles({0, yaw, 0});
  dog->AddComponent<engine::BlobShadow>()->radius = 0.6f;
  // Half of each coat channel, for example red 0.85 gives 0.425; alpha stays 1, as halving it too
  // would make the part translucent.
  const Color dark{coat.r * 0.5f, coat.g * 0.5f, coat.b * 0.5f, 1};
  AddPart(*dog, "Capsule", {0, 0.55f, 0}, {90, 0, 0}, {0.4f, 0.4f, 0.4f}, coat);
  AddPart(*dog, "Sphere", {0, 0.8f, 0.45f}, {}, {0.38f, 0.36f, 0.4f}, coat);
  AddPart(*dog, "Box", {0, 0.74f, 0.68f}, {}, {0.16f, 0.13f, 0.2f}, coat);
  AddPart(*dog, "Sphere", {0, 0.78f, 0.79f}, {}, {0.07f, 0.06f, 0.06f}, Color::Black());
  // The ears mirror each other: both x and the tilt about z change sign.
  AddPart(*dog, "Cone", {-0.13f, 1.0f, 0.42f}, {0, 0, 20}, {0.12f, 0.16f, 0.08f}, dark);
  AddPart(*dog, "Cone", {0.13f, 1.0f, 0.42f}, {0, 0, -20}, {0.12f, 0.16f, 0.08f}, dark);
  // The two loops give the four corners, each with a leg and a paw. The paw sits lower (0.04
  // against 0.22) and 0.02 further forward than its leg. These eight parts, the six above and the
  // tail make up the 15 the targets count on.
  for (float x : {-0.12f, 0.12f})
    for (float z : {-0.25f, 0.25f}) {
      AddPart(*dog, "Cylinder", {x, 0.22f, z}, {}, {0.1f, 0.2f, 0.1f}, coat);
      AddPart(*dog, "Sphere", {x, 0.04f, z + 0.02f}, {}, {0.12f, 0.08f, 0.14f}, dark);
    }
  AddPart(*dog, "Cylinder", {0, 0.75f, -0.45f}, {-40, 0, 0}, {0.06f, 0.15f, 0.06f}, dark);
}

// Owns a whole engine for one benchmark run. Members are destroyed in reverse order, so the log
// capture, declared first, outlives the engine and is still there while the engine shuts down.
struct Scene {
  std::unique_ptr<engine::LogCapture> quiet = std::make_unique<engine::LogCapture>();
  std::unique_ptr<engine::Engine> engine;
  // Points to the module added to the engine below; it must not be used once the engine is gone.
  engine::Renderer* renderer = nullptr;

  explicit Scene(bool window) {
    engine = std::make_unique<engine::Engine>();
    engine::RendererOptions o;
    o.headless = !window;
    o.window.hidden = true;
    // With vsync on, a frame would wait for the display and the timing would show the refresh rate
    // instead of the work.
    o.window.vsync = false;
    renderer = engine->AddModule<engine::Renderer>(o);
    auto* cam = engine->CreateObject("Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 26, -22});
    cam->transform().SetEulerAngles({50, 0, 0});
    cam->AddComponent<engine::Camera>()->fieldOfView = 60;
    engine->CreateObject("Sun")->AddComponent<engine::Light>()->transform().SetEulerAngles({50, -30, 0});
    auto* ground = engine->CreateObject("Ground");
    ground->transform().SetLocalScale({5, 1, 5});
    auto* g = ground->AddComponent<engine::MeshRenderer>();
    g->mesh = "Plane";
    g->material.color = {0.45f, 0.7f, 0.35f, 1};
    const Color coats[] = {{0.85f, 0.6f, 0.35f, 1}, {0.95f, 0.95f, 0.9f, 1}, {0.35f, 0.25f, 0.2f, 1},
                           {0.2f, 0.2f, 0.22f, 1}, {0.9f, 0.8f, 0.55f, 1}};
    // Lays the dogs out in 25 columns and 20 rows, 1.5 apart: x runs from -18 to 18 and z from -15
    // to 13.5. The yaw steps by 37 degrees and wraps, so dog 10 faces 370 % 360 = 10. As 25 is a
    // multiple of 5, i % 5 gives every dog in a column the same coat.
    for (int i = 0; i < kDogs; ++i) {
      int col = i % 25, row = i / 25;
      BuildDog({(col - 12) * 1.5f, 0, (row - 10) * 1.5f}, static_cast<float>((i * 37) % 360), coats[i % 5]);
    }
  }
};

void Frame(benchmark::State& state, bool window) {
  Scene scene(window);
  // Returning here also keeps the code below from dividing by an iteration count of zero.
  if (window && !scene.renderer->HasWindow()) {
    state.SkipWithError(("no window: " + scene.renderer->WindowError()).c_str());
    return;
  }
  for (int i = 0; i < 3; ++i) scene.engine->Step(1.0f / 60);  // buffers at size
  const long before = bench::g_allocations.load();
  for (auto _ : state) scene.engine->Step(1.0f / 60);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::g_allocations.load() - before) / static_cast<double>(state.iterations());
  // Figures of the last timed frame, read before the screenshot step below draws another one.
  const auto& s = scene.renderer->LastFrameStats();
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["instances"] = s.meshInstances;
  state.counters["culled"] = s.culled;
  // Turns the draw call target into a failed run: 40 passes, 41 does not. Only the window run is
  // held to it.
  if (window && s.drawCalls > 40) state.SkipWithError("more than 40 draw calls per frame");
  // Done after the loop and the counters, so neither the capture nor its extra frame affects the
  // results. The request comes first and the step after it draws the frame to be saved.
  if (const char* shot = std::getenv("PAWTRAIL_BENCH_SCREENSHOT"); shot && window) {
    scene.renderer->RequestScreenshot(shot);
    scene.engine->Step(1.0f / 60);
  }
}

void BM_Render500DogsWindow(benchmark::State& state) { Frame(state, true); }
void BM_Render500DogsHeadless(benchmark::State& state) { Frame(state, false); }

// Process CPU time counts the software rasteriser's threads too; real time is the frame's length.
BENCHMARK(BM_Render500DogsWindow)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
// The same function again without process-wide CPU time, so its CPU column covers the main thread
// alone and can be set against the total of all threads above.
BENCHMARK(BM_Render500DogsWindow)->Unit(benchmark::kMillisecond)->Name("BM_Render500DogsWindow/main_thread_cpu");
BENCHMARK(BM_Render500DogsHeadless)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
