// The canvas drawn for real in a hidden 540 x 960 window (Mesa's software renderer under Xvfb):
// a panel with rounded corners, two lines of text, a button with its pressed look, a frozen
// screen capture on a raw image, and a blur layer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/screen_capture.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using engine::Color;
using engine::Vec2;

namespace {

// These three repeat colors written in the JSON below (the camera background, the card and the
// button), so a change to one needs the same change in the other.
const Color kSky{0.35f, 0.65f, 0.9f, 1};
const Color kCard{0.97f, 0.94f, 0.86f, 1};
const Color kOrange{1, 0.55f, 0.1f, 1};

// Reference units are half a pixel here. The card covers x 45..495, y 205..755 (pixels from the
// bottom), the button x 120..420, y 245..335, the message the card's upper half.
constexpr const char* kTestCanvas = R"([
  {"name": "Camera", "components": [{"type": "Camera", "fields": {"backgroundColor": [0.35, 0.65, 0.9, 1]}}]},
  {"name": "Root", "components": [{"type": "Canvas"}], "children": [
    {"name": "Card", "components": [{"type": "RectTransform", "fields": {"size": [900, 1100]}},
       {"type": "Image", "fields": {"color": [0.97, 0.94, 0.86, 1], "shape": "RoundedRect", "cornerRadius": 60}}],
     "children": [
       {"name": "Message", "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0, 0.5], "anchorMax": [1, 1], "size": [-80, -80]}},
         {"type": "Text", "fields": {"text": "A dog\n has run away!", "fontSize": 90, "alignment": "Center",
                                     "color": [0.15, 0.15, 0.2, 1]}}]},
       {"name": "Play", "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                                              "position": [0, 80], "size": [600, 180]}},
         {"type": "Image", "fields": {"color": [1, 0.55, 0.1, 1], "shape": "RoundedRect", "cornerRadius": 90}},
         {"type": "Button"}],
        "children": [{"name": "PlayLabel", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}},
          {"type": "Text", "fields": {"text": "Play", "fontSize": 80, "alignment": "Center"}}]}]}]}]},
  {"name": "Freeze", "active": false, "components": [{"type": "Canvas", "fields": {"sortingOrder": 100}}],
   "children": [{"name": "Shot", "components": [
     {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}},
     {"type": "RawImage"}]}]}
])";

// Carries no behavior; it only gives a routine a component to run on.
struct Holder : engine::Component {};

// Copies the finished frame into the image and then shows the canvas above it. The capture comes
// before SetActive, so the freeze canvas is not part of its own picture. The image is held by
// reference across the wait and must outlive the routine.
engine::Routine FreezeAtEndOfFrame(engine::RawImage& image) {
  co_await engine::EndOfFrame{};
  image.SetTexture(engine::ScreenCapture::CaptureToTexture());
  image.sceneObject().Parent()->SetActive(true);
}

class UiWindowTest : public testing_support::UiTest {
 protected:
  void SetUp() override {
    // Checked before the base SetUp, so that no window is asked for on a machine without a
    // display. The test counts as skipped, not failed.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run (tools/test.sh does)";
    UiTest::SetUp();
    ASSERT_TRUE(renderer->HasWindow()) << renderer->WindowError();
  }
  // Called by UiTest::SetUp when it adds the renderer. The size is half the 1080 x 1920 reference,
  // and all pixel positions in these tests, as well as the 959 in Pixel, depend on it.
  engine::RendererOptions RendererOptionsForTest() override {
    engine::RendererOptions o;
    o.headless = false;
    o.window.hidden = true;
    o.window.vsync = false;
    o.window.width = 540;
    o.window.height = 960;
    return o;
  }
  // Steps a frame and keeps its picture for Pixel.
  void DrawFrame() {
    StepFrames(1);
    frame = renderer->CaptureFrame();
  }
  // (x, y) in pixels from the bottom-left, as the interface counts them.
  Color Pixel(int x, int y) { return frame->GetPixel(x, 959 - y); }
  // Alpha is not compared. The default tolerance of 0.03 is about 7 steps of an 8-bit channel.
  static void ExpectColor(const Color& got, const Color& want, const char* where, float tolerance = 0.03f) {
    EXPECT_NEAR(got.r, want.r, tolerance) << where;
    EXPECT_NEAR(got.g, want.g, tolerance) << where;
    EXPECT_NEAR(got.b, want.b, tolerance) << where;
  }
  // Bands of rows in the box that hold dark (text) pixels.
  int DarkRowBands(int x0, int x1, int y0, int y1) {
    // Counts the changes from a light row to a dark one, going down from y1 to y0. Rows that read
    // dark, dark, light, dark give 2. A gap inside one letter does not split a line as long as
    // another letter darkens the same row.
    int bands = 0;
    bool inBand = false;
    for (int y = y1; y >= y0; --y) {
      bool dark = false;
      // Red alone separates the text (0.15) from the card (0.97). The loop leaves the row at its
      // first dark pixel.
      for (int x = x0; x <= x1 && !dark; ++x) dark = Pixel(x, y).r < 0.5f;
      if (dark && !inBand) ++bands;
      inBand = dark;
    }
    return bands;
  }
  // The picture of the latest DrawFrame; null before the first one, so Pixel needs a DrawFrame
  // ahead of it.
  std::shared_ptr<engine::Texture> frame;
};

TEST_F(UiWindowTest, PanelButtonAndTwoLinesOfTextAreDrawnOverTheView) {
  ASSERT_NE(LoadObjects(kTestCanvas), nullptr);
  DrawFrame();
  ExpectColor(Pixel(10, 10), kSky, "the view around the card");
  ExpectColor(Pixel(60, 480), kCard, "the card");
  // The corner radius of 60 units is 30 pixels, which puts the arc's center at (75, 235). This
  // pixel is 29 away from it in both directions, about 41 in all, and so falls outside the arc.
  // The next check reads the center itself.
  ExpectColor(Pixel(46, 206), kSky, "the card's rounded corner");
  ExpectColor(Pixel(45 + 30, 205 + 30), kCard, "inside the corner's arc");
  ExpectColor(Pixel(140, 290), kOrange, "the button, left of its label");
  // The rows from 480 to 740 are the card's upper half, where the message lies. The button and its
  // label are below and cannot add a band.
  EXPECT_EQ(DarkRowBands(60, 480, 480, 740), 2) << "\"A dog\\n has run away!\" is two lines";
  int labelPixels = 0;
  for (int y = 270; y <= 310; ++y)
    for (int x = 200; x <= 340; ++x) labelPixels += Pixel(x, y).b > 0.8f;
  EXPECT_GT(labelPixels, 200) << "the white label on the button";

  // The middle of the button: (120 + 420) / 2 = 270 and (245 + 335) / 2 = 290. The pointer is
  // never released, so the next frame shows the pressed look.
  engine::UiModule::Get().PointerDown({270, 290});
  DrawFrame();
  const Color pressed = Get<engine::Button>("Play").pressedTint;
  // The tint multiplies the image's color channel by channel. It is read from the button, so
  // another default tint does not break the check.
  ExpectColor(Pixel(140, 290), {kOrange.r * pressed.r, kOrange.g * pressed.g, kOrange.b * pressed.b, 1}, "pressed");
  EXPECT_LT(renderer->LastFrameStats().drawCalls, 12) << "quads of one texture share draw calls";
}

TEST_F(UiWindowTest, AScreenCaptureOnARawImageFreezesThePicture) {
  ASSERT_NE(LoadObjects(kTestCanvas), nullptr);
  DrawFrame();
  auto& shot = Get<engine::RawImage>("Shot");
  // The routine runs on a separate active object, because the shot's own canvas is still inactive
  // at this point.
  MakeObject("Holder")->AddComponent<Holder>()->StartRoutine(FreezeAtEndOfFrame(shot));
  // The routine captures at the end of this frame and turns the canvas on, so the frozen picture
  // first shows in the next one.
  DrawFrame();
  ASSERT_TRUE(shot.GetTexture());
  // Changes only the live scene. If the canvas did not cover it, the next picture would show sky
  // where the card was.
  Object("Card").SetActive(false);
  DrawFrame();
  // The card is gone from the scene but not from the frozen picture, which is the right way up.
  ExpectColor(Pixel(60, 480), kCard, "the card in the capture", 0.04f);
  ExpectColor(Pixel(140, 290), kOrange, "the button in the capture", 0.04f);
  ExpectColor(Pixel(10, 10), kSky, "the view in the capture", 0.04f);
  // The counter-check: with the frozen canvas hidden the sky appears, which proves that the card's
  // color came from the capture.
  Object("Freeze").SetActive(false);
  DrawFrame();
  ExpectColor(Pixel(60, 480), kSky, "without the capture");
}

TEST_F(UiWindowTest, TheBlurLayerSoftensAndDarkensWhatLiesBeneath) {
  // Black fills the left half and white the right, so the hard edge is at x = 270. The blur sits
  // on a canvas of a higher sorting order and covers both.
  ASSERT_NE(LoadObjects(R"([{"name": "Root", "components": [{"type": "Canvas"}], "children": [
    {"name": "Black", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0.5, 1], "size": [0, 0]}},
                                     {"type": "Image", "fields": {"color": [0, 0, 0, 1]}}]},
    {"name": "White", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [1, 1], "size": [0, 0]}},
                                     {"type": "Image", "fields": {"color": [1, 1, 1, 1]}}]}]},
    {"name": "Blur", "components": [{"type": "Canvas", "fields": {"sortingOrder": 9}}], "children": [
      {"name": "Layer", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}},
                                       {"type": "BlurLayer", "fields": {"color": [0.5, 0.5, 0.5, 1], "blurRadius": 60}}]}]}])"),
            nullptr);
  DrawFrame();
  // An even mix of black and white at the edge is 0.5, and the layer's color halves it to 0.25,
  // the middle of the accepted range. Without any blur the pixel would be near 0 or 0.5. The other
  // two samples are 260 pixels from the edge, well clear of the radius of 60.
  const Color edge = Pixel(270, 480), white = Pixel(530, 480), black = Pixel(10, 480);
  EXPECT_GT(edge.r, 0.12f) << "the hard edge is softened";
  EXPECT_LT(edge.r, 0.38f);
  ExpectColor(white, {0.5f, 0.5f, 0.5f, 1}, "white far from the edge, darkened", 0.05f);
  ExpectColor(black, Color::Black(), "black far from the edge", 0.05f);
}

// Straight over the 3D view, with nothing of the interface drawn before it: the blur must not
// inherit the view's drawing state (faces culled by their winding).
TEST_F(UiWindowTest, TheBlurLayerStraightOverTheViewDarkensIt) {
  // The box gives the 3D view a mesh to draw before the layer. There is no other canvas, so the
  // blur is the first thing the interface draws.
  ASSERT_NE(LoadObjects(R"([
    {"name": "Camera", "components": [{"type": "Camera", "fields": {"backgroundColor": [0.35, 0.65, 0.9, 1]}}]},
    {"name": "Box", "position": [0, 0, 5], "components": [{"type": "MeshRenderer", "fields": {"mesh": "Box"}}]},
    {"name": "Blur", "components": [{"type": "Canvas", "fields": {"sortingOrder": 9}}], "children": [
      {"name": "Layer", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}},
                                       {"type": "BlurLayer", "fields": {"color": [0.5, 0.5, 0.5, 1]}}]}]}])"),
            nullptr);
  DrawFrame();
  // Blurring an even color leaves it as it is, so only the halving shows: 0.35, 0.65, 0.9 become
  // 0.175, 0.325, 0.45. A layer that was not drawn would leave the plain sky, far beyond the
  // tolerance.
  ExpectColor(Pixel(10, 10), {kSky.r * 0.5f, kSky.g * 0.5f, kSky.b * 0.5f, 1}, "the sky, darkened", 0.05f);
}

}  // namespace
