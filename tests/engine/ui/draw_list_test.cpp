// The draw list: what a frame of the surfaces draws, in order, with colours, corners, textures
// and blur layers; headless screen captures.
#include <gtest/gtest.h>

#include "engine/render/screen_capture.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using engine::Color;
using engine::UiQuad;
using engine::UiQuadKind;
using testing_support::UiTest;

namespace {

// The surfaces stand in the file with orders 10, 0 and 9, so drawing them in file order would fail
// the order test. Four elements draw something: Card, Back, Capture and Blur.
constexpr const char* kScreen = R"([
  {"name": "Popup", "components": [{"type": "Canvas", "fields": {"sortingOrder": 10}}], "children": [
    {"name": "Card", "components": [{"type": "RectTransform", "fields": {"size": [600, 100]}},
      {"type": "Image", "fields": {"color": [1, 0, 0, 0.5], "shape": "RoundedRect", "cornerRadius": 400}}]}]},
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "components": [{"type": "Image", "fields": {"color": "#000000ff"}}],
     "children": [{"name": "Capture", "components": [{"type": "RawImage"}]}]}]},
  {"name": "BlurSurface", "components": [{"type": "Canvas", "fields": {"sortingOrder": 9}}], "children": [
    {"name": "Blur", "components": [{"type": "BlurLayer", "fields": {"blurRadius": 10}}]}]}
])";

}  // namespace

TEST_F(UiTest, TheDrawListFollowsSortingOrderThenHierarchy) {
  ASSERT_NE(LoadObjects(kScreen), nullptr);
  // Half the 1080 x 1920 reference, so one unit is half a pixel: the 600 x 100 card becomes 300 x
  // 50 pixels and the blur radius of 10 becomes 5.
  SetScreen(540, 960);
  const auto& quads = Ui().BuildDrawList().quads;
  ASSERT_EQ(quads.size(), 4u);
  // Hud (order 0): the back, then its child over it.
  EXPECT_EQ(quads[0].color, Color::Black());
  EXPECT_EQ(quads[1].color, Color::White()) << "a raw image without a texture draws its colour";
  EXPECT_FALSE(quads[1].texture);
  // The blur layer (order 9) right under the popup (order 10).
  EXPECT_EQ(quads[2].kind, UiQuadKind::Blur);
  EXPECT_FLOAT_EQ(quads[2].blurRadius, 5) << "reference units scale to pixels";
  const UiQuad& card = quads[3];
  EXPECT_EQ(card.color, Color(1, 0, 0, 0.5f));
  EXPECT_FLOAT_EQ(card.rect.Width(), 300);
  // The authored radius of 400 units would be 200 pixels; the card is 50 pixels high, so it is cut
  // to 25.
  EXPECT_FLOAT_EQ(card.cornerRadius, 25) << "corners round at most to half the shorter side";
}

TEST_F(UiTest, ColourFadesAndThePressedTintReachTheQuad) {
  ASSERT_NE(LoadObjects(kScreen), nullptr);
  // With the other two surfaces off, the card is the only possible source of a quad, which is what
  // makes the empty list below mean something.
  Object("Hud").SetActive(false);
  Object("BlurSurface").SetActive(false);
  auto& card = Get<engine::Image>("Card");
  card.SetColor({1, 1, 1, 0});
  EXPECT_TRUE(Ui().BuildDrawList().quads.empty()) << "fully faded: nothing to draw";
  card.SetColor({1, 0.5f, 1, 0.8f});
  // The tint multiplies the colour channel by channel: (1, 0.5, 1, 0.8) times (0.5, 0.5, 0.5, 1)
  // gives (0.5, 0.25, 0.5, 0.8).
  card.SetTint({0.5f, 0.5f, 0.5f, 1});
  const auto& quads = Ui().BuildDrawList().quads;
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].color, Color(0.5f, 0.25f, 0.5f, 0.8f));
}

TEST_F(UiTest, AScreenCaptureShowsOnARawImageAndIsFreedWithItsLastHolder) {
  ASSERT_NE(LoadObjects(kScreen), nullptr);
  // Set before the capture, whose texture is expected to have the screen's size.
  SetScreen(720, 1280);
  std::shared_ptr<engine::Texture> shot = engine::ScreenCapture::CaptureToTexture();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->Width(), 720);
  EXPECT_EQ(shot->Height(), 1280);
  // Watches the texture without keeping it alive, so the end of the test can tell whether a holder
  // is left.
  std::weak_ptr<engine::Texture> watch = shot;

  auto& image = Get<engine::RawImage>("Capture");
  image.SetTexture(shot);
  // Index 1 is the Capture image: Hud has the lowest order, and its Back is drawn first.
  const UiQuad& q = Ui().BuildDrawList().quads[1];
  EXPECT_EQ(q.texture, shot);
  EXPECT_EQ(q.uv.v0, 0) << "the whole picture, top row at the top";
  EXPECT_EQ(q.uv.v1, 1);

  // Released by its owner and cleared from the image (what freeing a capture does): gone.
  shot.reset();
  image.SetTexture(nullptr);
  // The list built above still refers to the texture through its quad, so it has to be released as
  // well before the texture can be gone. The quad q must not be read after this.
  Ui().ReleaseDrawList();
  EXPECT_TRUE(watch.expired());
  // The next list is built from the cleared image: the quad is still there, now without a texture.
  EXPECT_FALSE(Ui().BuildDrawList().quads[1].texture);
}
