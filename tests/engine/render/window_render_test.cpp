// Drawing for real, in a hidden window with Mesa's software renderer (under Xvfb in CI).
#include <gtest/gtest.h>

#include <cstdlib>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb_image.h>

#include "engine/core/routine.hpp"
#include "engine/input/input_module.hpp"
#include "engine/input/input_script.hpp"
#include "engine/input/virtual_joystick.hpp"
#include "engine/platform/files.hpp"
#include "engine/render/blob_shadow.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen_capture.hpp"
#include "tests/support/engine_fixture.hpp"

using engine::Color;
using engine::Vec3;

namespace {

const Color kSky{0.2f, 0.6f, 0.9f, 1};

class WindowRenderTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run (tools/test.sh does)";
    EngineTest::SetUp();
    input = engine->AddModule<engine::InputModule>();
    engine::RendererOptions o;
    o.headless = false;
    o.window.hidden = true;
    o.window.vsync = false;
    o.window.width = 270;
    o.window.height = 480;
    renderer = engine->AddModule<engine::Renderer>(o);
    ASSERT_TRUE(renderer->HasWindow()) << renderer->WindowError();
    auto* camObject = MakeObject("Camera");
    camObject->SetTag("MainCamera");
    camObject->transform().SetPosition({0, 0, -10});
    camera = camObject->AddComponent<engine::Camera>();
    camera->backgroundColor = kSky;
  }

  engine::MeshRenderer* AddShape(const char* mesh, const Vec3& position, const Color& color, bool unlit = true) {
    auto* o = MakeObject(mesh);
    o->transform().SetPosition(position);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = mesh;
    r->material.color = color;
    if (unlit) r->material.shading = engine::Shading::Unlit;
    return r;
  }

  // The pixel at (x, y) from the top-left of the last frame.
  Color Pixel(int x, int y) { return renderer->CaptureFrame()->GetPixel(x, y); }

  static void ExpectColor(const Color& got, const Color& want, const char* where, float tolerance = 0.02f) {
    EXPECT_NEAR(got.r, want.r, tolerance) << where;
    EXPECT_NEAR(got.g, want.g, tolerance) << where;
    EXPECT_NEAR(got.b, want.b, tolerance) << where;
  }

  engine::InputModule* input = nullptr;
  engine::Renderer* renderer = nullptr;
  engine::Camera* camera = nullptr;
};

TEST_F(WindowRenderTest, RedBoxAtTheCentreOnSkyWrittenToPng) {
  AddShape("Box", {0, 0, 0}, {1, 0, 0, 1});
  StepFrames(1);
  const std::string path = dataDir + "/frame.png";
  renderer->RequestScreenshot(path);
  StepFrames(1);
  ASSERT_TRUE(renderer->LastScreenshotOk());
  auto bytes = engine::Files::ReadAll(path);
  ASSERT_TRUE(bytes);
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes->data()),
                                            static_cast<int>(bytes->size()), &w, &h, &n, 4);
  ASSERT_TRUE(px);
  EXPECT_EQ(w, 270);
  EXPECT_EQ(h, 480);
  auto at = [&](int x, int y) {
    const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 4;
    return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  };
  ExpectColor(at(w / 2, h / 2), {1, 0, 0, 1}, "centre");
  for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) ExpectColor(at(x, y), kSky, "corner");
  EXPECT_EQ(at(0, 0).a, 1.0f);
  // Portrait 9:16 with a 60-degree vertical view: the unit box at 10 units spans about 0.087 of
  // the height; just outside it is sky.
  ExpectColor(at(w / 2, h / 2 - 30), kSky, "above the box");
  stbi_image_free(px);
}

TEST_F(WindowRenderTest, VisibilitySwitchAndCamerasDecideWhatIsDrawn) {
  auto* box = AddShape("Box", {0, 0, 0}, {1, 0, 0, 1});
  StepFrames(1);
  ExpectColor(Pixel(135, 240), {1, 0, 0, 1}, "visible");
  box->SetEnabled(false);
  StepFrames(1);
  ExpectColor(Pixel(135, 240), kSky, "hidden");
  box->SetEnabled(true);
  box->sceneObject().SetLayer(5);
  camera->cullingMask = ~(1u << 5);
  StepFrames(1);
  ExpectColor(Pixel(135, 240), kSky, "culled by layer");
  camera->SetEnabled(false);
  StepFrames(1);
  ExpectColor(Pixel(135, 240), {0.1f, 0.1f, 0.12f, 1}, "no camera");
}

TEST_F(WindowRenderTest, LitFacesTowardTheLightAreBrightAndBackFacesAreCulled) {
  auto* sun = MakeObject("Sun")->AddComponent<engine::Light>();
  sun->ambientColor = Color::Black();  // light travels along +z, into the screen
  AddShape("Box", {0, 0, 0}, Color::White(), false);
  StepFrames(1);
  // The face toward the camera is lit head-on; had the near faces been culled we would see the
  // far faces, which face away from the light and are black.
  ExpectColor(Pixel(135, 240), Color::White(), "front face", 0.03f);
}

TEST_F(WindowRenderTest, IdenticalMeshesShareOneDrawCallWhateverTheirNumber) {
  auto countFor = [&](int n) {
    for (int i = 0; i < n; ++i)
      AddShape(i % 2 ? "Sphere" : "Box", {(i % 20) * 0.2f - 2, (i / 20) * 0.2f - 2, 5},
               {i / 1000.0f, 0.5f, 1 - i / 1000.0f, 1});
    StepFrames(1);
    return renderer->LastFrameStats();
  };
  auto few = countFor(10);
  auto many = countFor(990);
  EXPECT_EQ(few.meshBatches, 2);
  EXPECT_EQ(many.meshBatches, 2);
  EXPECT_EQ(many.drawCalls, few.drawCalls);
  EXPECT_EQ(many.meshInstances, 1000);
  // Behind the camera nothing is drawn.
  AddShape("Box", {0, 0, -50}, Color::White());
  StepFrames(1);
  EXPECT_EQ(renderer->LastFrameStats().culled, 1);
}

TEST_F(WindowRenderTest, SeeThroughSurfacesLinesAndShadowsBlendOverWhatIsBehind) {
  auto* glass = AddShape("Box", {0, 0, 0}, {1, 1, 1, 1});
  glass->material.SetFloat("_Alpha", 0.5f);
  auto* line = MakeObject("Leash")->AddComponent<engine::LineRenderer>();
  line->positions = {{-3, 1, 0}, {3, 1, 0}};
  line->width = 0.3f;
  line->color = {0, 1, 0, 1};
  StepFrames(1);
  ExpectColor(Pixel(135, 240), {0.6f, 0.8f, 0.95f, 1}, "half white over sky");
  // y = 1 at 10 units with a 60-degree view of 480 pixels: 240 - 1 / tan(30) / 10 * 240.
  ExpectColor(Pixel(135, 240 - 42), {0, 1, 0, 1}, "line");

  // A white ground seen from above, with a blob shadow under a floating object.
  glass->SetEnabled(false);
  line->SetEnabled(false);
  camera->transform().SetPosition({0, 10, 0});
  camera->transform().SetEulerAngles({90, 0, 0});
  AddShape("Plane", {0, 0, 0}, Color::White())->transform().SetLocalScale({3, 1, 3});
  auto* shadowed = MakeObject("Floating");
  shadowed->transform().SetPosition({0, 0.2f, 0});
  shadowed->AddComponent<engine::BlobShadow>()->radius = 1;
  StepFrames(1);
  Color under = Pixel(135, 240), away = Pixel(10, 10);
  ExpectColor(away, Color::White(), "ground");
  EXPECT_LT(under.r, 0.7f);
  EXPECT_GT(under.r, 0.3f);

  // A figure standing on a raised floor: a shadow at the ground height would lie under the floor;
  // one on its feet lies on the floor, at full strength.
  auto* raised = AddShape("Plane", {0, 0.1f, 0}, Color::White());
  raised->transform().SetLocalScale({3, 1, 3});
  shadowed->transform().SetPosition({0, 0.1f, 0});
  auto* blob = shadowed->GetComponent<engine::BlobShadow>();
  StepFrames(1);
  ExpectColor(Pixel(135, 240), Color::White(), "hidden under the raised floor");
  blob->onFeet = true;
  EXPECT_FLOAT_EQ(blob->CurrentGroundHeight(), 0.1f);
  EXPECT_FLOAT_EQ(blob->CurrentStrength(), blob->strength);
  StepFrames(1);
  EXPECT_LT(Pixel(135, 240).r, 0.7f) << "on the raised floor";
}

engine::Routine CaptureAtEndOfFrame(std::shared_ptr<engine::Texture>& out) {
  co_await engine::EndOfFrame{};
  out = engine::ScreenCapture::CaptureToTexture();
}

struct Holder : engine::Component {};

TEST_F(WindowRenderTest, CaptureAtTheEndOfAFrameHoldsThatFrame) {
  auto* box = AddShape("Box", {0, 0, 0}, {0, 0, 1, 1});
  StepFrames(1);
  box->material.color = {1, 1, 0, 1};
  std::shared_ptr<engine::Texture> shot;
  MakeObject("Holder")->AddComponent<Holder>()->StartRoutine(CaptureAtEndOfFrame(shot));
  StepFrames(1);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->Width(), 270);
  ExpectColor(shot->GetPixel(135, 240), {1, 1, 0, 1}, "this frame's colour");
}

TEST_F(WindowRenderTest, JoystickDrawsItsBaseUnderTheTouchOverTheScene) {
  camera->backgroundColor = Color::Black();
  MakeObject("Touch")->AddComponent<engine::VirtualJoystick>();
  std::vector<engine::InputEvent> events;
  std::string error;
  ASSERT_TRUE(engine::InputScript::Parse(R"({"frame": 1, "touch": 0, "phase": "began", "x": 100, "y": 100})", "t",
                                         events, error))
      << error;
  input->AddScript(events);
  StepFrames(1);
  // Screen y 100 from the bottom is row 380 from the top; knob and base overlap there. On this
  // 480-pixel-high screen the base's radius is 45 pixels and the knob's 20.
  Color centre = Pixel(100, 380);
  EXPECT_GT(centre.r, 0.5f);
  ExpectColor(Pixel(100 + 30, 380), {0.3f, 0.3f, 0.3f, 1}, "base only", 0.05f);
  ExpectColor(Pixel(200, 200), Color::Black(), "elsewhere");
}

}  // namespace
