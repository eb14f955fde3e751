// The draw list: what a frame of the surfaces draws, in order, with colours, corners, textures
// and blur layers; headless screen captures.
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.hpp"

using engine::Color;
using engine::UiQuad;
using engine::UiQuadKind;
using testing_support::UiTest;

namespace {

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
  Ui().SetScreenSize({540, 960});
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
  EXPECT_FLOAT_EQ(card.cornerRadius, 25) << "corners round at most to half the shorter side";
}

TEST_F(UiTest, ColourFadesAndThePressedTintReachTheQuad) {
  ASSERT_NE(LoadObjects(kScreen), nullptr);
  Object("Hud").SetActive(false);
  Object("BlurSurface").SetActive(false);
  auto& card = Get<engine::Image>("Card");
  card.SetColor({1, 1, 1, 0});
  EXPECT_TRUE(Ui().BuildDrawList().quads.empty()) << "fully faded: nothing to draw";
  card.SetColor({1, 0.5f, 1, 0.8f});
  card.SetTint({0.5f, 0.5f, 0.5f, 1});
  const auto& quads = Ui().BuildDrawList().quads;
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].color, Color(0.5f, 0.25f, 0.5f, 0.8f));
}

TEST_F(UiTest, AScreenCaptureShowsOnARawImageUntilItIsReleased) {
  ASSERT_NE(LoadObjects(kScreen), nullptr);
  Ui().SetScreenSize({720, 1280});
  engine::TextureId shot = Ui().CaptureScreen();
  ASSERT_TRUE(shot);
  const engine::TextureData* data = Ui().Textures().Find(shot);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->width, 720);
  EXPECT_EQ(data->height, 1280);

  auto& image = Get<engine::RawImage>("Capture");
  image.SetTexture(shot);
  EXPECT_EQ(Ui().BuildDrawList().quads[1].texture, shot);
  engine::TextureId second = Ui().CaptureScreen();
  EXPECT_NE(second, shot) << "every capture is a new texture";

  Ui().ReleaseTexture(shot);
  EXPECT_EQ(Ui().Textures().Find(shot), nullptr);
  EXPECT_FALSE(Ui().BuildDrawList().quads[1].texture) << "a released texture is never drawn";
  Ui().ReleaseTexture(second);
  Ui().ReleaseTexture(second);  // twice is harmless
  EXPECT_EQ(Ui().Textures().Count(), 0u);
}
