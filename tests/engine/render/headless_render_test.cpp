// Headless runs: no window, nothing drawn, but the render components exist and keep their data.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/content.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_burst.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/screen_capture.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

// Runs render components on an engine without a window and checks what can still be observed:
// screen size, frame statistics, captures, material values, mesh lookup and particles. The fixture
// adds a Renderer to the test engine, the tests advance time with StepFrames where it matters, and
// results are read from the components or from the log.
class HeadlessRenderTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // Has to come first, because the next line already uses engine.
    EngineTest::SetUp();
    renderer = engine->AddModule<engine::Renderer>();
  }
  engine::Renderer* renderer = nullptr;
};

TEST_F(HeadlessRenderTest, OpensNoWindowButHasAScreenAndACapture) {
  EXPECT_TRUE(renderer->IsHeadless());
  // The size in effect before SetScreenSize is called.
  EXPECT_EQ(engine::Screen::Width(), 540);
  EXPECT_EQ(engine::Screen::Height(), 960);
  renderer->SetScreenSize(1080, 2340);
  auto* cam = MakeObject("Cam")->AddComponent<engine::Camera>();
  // Gives the scene a mesh component, so that zero draw calls is not just the result of an empty
  // scene.
  cam->sceneObject().AddComponent<engine::MeshRenderer>();
  StepFrames(2);
  EXPECT_EQ(renderer->LastFrameStats().drawCalls, 0);
  EXPECT_NEAR(cam->Aspect(), 1080.0f / 2340.0f, 1e-6f);
  // Capturing still works without a window: the texture takes the screen's size, and the sampled
  // pixel is black.
  auto shot = engine::ScreenCapture::CaptureToTexture();
  EXPECT_EQ(shot->Width(), 1080);
  EXPECT_EQ(shot->Height(), 2340);
  EXPECT_EQ(shot->GetPixel(10, 10), engine::Color::Black());
  // A screenshot request has no frame to write.
  renderer->RequestScreenshot(dataDir + "/none.png");
  StepFrames(1);
  // Checked after a stepped frame; the failure shows both in this flag and in the log.
  EXPECT_FALSE(renderer->LastScreenshotOk());
  EXPECT_TRUE(log->Contains("no frame was drawn"));
}

TEST_F(HeadlessRenderTest, MaterialOpacityComesFromAlphaPropertyWhenSet) {
  engine::Material m;
  m.color = {1, 0, 0, 0.8f};
  EXPECT_FLOAT_EQ(m.Opacity(), 0.8f);
  // Setting colour alpha and "_Alpha" to the same value fades to that value, not its square.
  m.color.a = 0.5f;
  m.SetFloat("_Alpha", 0.5f);
  EXPECT_FLOAT_EQ(m.Opacity(), 0.5f);
  EXPECT_TRUE(m.IsTransparent());
  // The colour's alpha is still 0.5 here, so the material turns opaque only because "_Alpha" takes
  // precedence over it.
  m.SetFloat("_Alpha", 1);
  EXPECT_FALSE(m.IsTransparent());
  // A property that was never set returns the given fallback and is not stored, so the count below
  // stays at 1 for "_Alpha", even though that was set twice.
  EXPECT_FLOAT_EQ(m.GetFloat("_Glow", 3), 3);
  EXPECT_EQ(m.Floats().size(), 1u);
}

TEST_F(HeadlessRenderTest, RenderComponentsReadFromContentAndSurviveInstantiate) {
  engine::Json j = engine::Json::parse(R"({
    "name": "Cookie", "id": "c",
    "components": [
      {"type": "MeshRenderer", "fields": {"mesh": "Cylinder",
        "material": {"color": "#c08040", "shading": "Unlit", "floats": {"_Alpha": 0.25}}}},
      {"type": "LineRenderer", "fields": {"positions": [[0, 0, 0], [1, 2, 3]], "width": 0.2}},
      {"type": "ParticleBurst", "fields": {"startColor": [1, 1, 0, 1], "count": 5, "playOnActivate": false}}
    ]})");
  auto tree = engine->Content().ReadObject(j, "test cookie");
  ASSERT_TRUE(tree);
  // The checks below look at the copy, so each value has to survive both reading from JSON and
  // instantiating.
  auto* copy = engine->Instantiate(*tree);
  ASSERT_TRUE(copy);
  auto* mr = copy->GetComponent<engine::MeshRenderer>();
  ASSERT_TRUE(mr);
  EXPECT_EQ(mr->mesh, "Cylinder");
  EXPECT_EQ(mr->material.shading, engine::Shading::Unlit);
  EXPECT_FLOAT_EQ(mr->material.Opacity(), 0.25f);
  // The red byte of "#c08040" is 0xc0 = 192, and 192 / 255 is about 0.753.
  EXPECT_NEAR(mr->material.color.r, 0xc0 / 255.0f, 1e-3f);
  EXPECT_TRUE(mr->GetMesh());
  auto* line = copy->GetComponent<engine::LineRenderer>();
  ASSERT_EQ(line->PositionCount(), 2);
  EXPECT_EQ(line->GetPosition(1), (engine::Vec3{1, 2, 3}));
  // Index 5 is past the two positions and yields a zero vector.
  EXPECT_EQ(line->GetPosition(5), (engine::Vec3{}));
  EXPECT_EQ(copy->GetComponent<engine::ParticleBurst>()->count, 5);

  // "colour" is not a field of the material. ReadObject then returns nothing instead of throwing,
  // and the log names both the given label and the offending key.
  auto bad = engine::Json::parse(
      R"({"name": "X", "components": [{"type": "MeshRenderer", "fields": {"material": {"colour": "#fff"}}}]})");
  EXPECT_FALSE(engine->Content().ReadObject(bad, "bad material"));
  EXPECT_TRUE(log->Contains("bad material"));
  EXPECT_TRUE(log->Contains("colour"));
}

TEST_F(HeadlessRenderTest, UnknownMeshIsReportedOnceAndDrawsNothing) {
  auto* mr = MakeObject("Odd")->AddComponent<engine::MeshRenderer>();
  mr->mesh = "Teapot";
  EXPECT_FALSE(mr->GetMesh());
  // Asked a second time on purpose: the lookup fails again, but the error count must stay at 1.
  EXPECT_FALSE(mr->GetMesh());
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);
}

TEST_F(HeadlessRenderTest, ParticleBurstPlaysOnGameTimeAndCanRemoveItsObject) {
  auto* o = MakeObject("Puff");
  o->transform().SetPosition({0, 1, 0});
  auto* burst = o->AddComponent<engine::ParticleBurst>();
  burst->lifetime = 0.5f;
  burst->destroyOnFinish = true;
  burst->Play();  // as on activation, now with the changed settings
  burst->SetStartColor({0, 1, 0, 1});
  ASSERT_EQ(burst->Particles().size(), 16u);
  // Tells whether the object still exists once the burst has removed it, when the raw pointers o
  // and burst may no longer be used.
  engine::Ref<engine::SceneObject> ref(o);
  // Six frames of 1/60 s are a fifth of the 0.5 s lifetime, so the particles have moved and begun
  // to fade but are still playing.
  StepFrames(6);  // 0.1 s
  ASSERT_TRUE(burst->IsPlaying());
  const auto& p = burst->Particles().front();
  EXPECT_NE(p.position, (engine::Vec3{0, 1, 0}));
  EXPECT_EQ(burst->ColorOf(p).g, 1);
  EXPECT_LT(burst->ColorOf(p).a, 1);
  // Brings the total to 36 frames, or 0.6 s, which is past the lifetime; destroyOnFinish then
  // removes the object and ref turns false.
  StepFrames(30);
  EXPECT_FALSE(ref);
}

}  // namespace
