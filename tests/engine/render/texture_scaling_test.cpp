/*
 * Checks engine::ScaledDown on tiny textures whose averages can be worked out by hand. Shrunk
 * copies are compared through ExpectPixel, with a slack of one per channel, and refused sizes show
 * up as a false result.
 */
#include "engine/render/texture_scaling.hpp"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::Texture;

void ExpectPixel(const Texture& t, int x, int y, int r, int g, int b, int a) {
  const auto& px = t.Pixels();
  // Four values per pixel, row after row; the cast widens y before the multiplication.
  const size_t i = (static_cast<size_t>(y) * t.Width() + x) * 4;
  EXPECT_NEAR(px[i], r, 1) << "red at " << x << "," << y;
  EXPECT_NEAR(px[i + 1], g, 1) << "green at " << x << "," << y;
  EXPECT_NEAR(px[i + 2], b, 1) << "blue at " << x << "," << y;
  EXPECT_NEAR(px[i + 3], a, 1) << "alpha at " << x << "," << y;
}

TEST(TextureScaling, AveragesTheCoveredPixelsIncludingPartlyCoveredOnes) {
  // Columns black, white, black: two halves of the middle column fall into each new pixel.
  Texture source(3, 1);
  source.SetPixel(0, 0, Color::Black());
  source.SetPixel(1, 0, Color::White());
  source.SetPixel(2, 0, Color::Black());
  auto half = engine::ScaledDown(source, 2, 1);
  ASSERT_TRUE(half);
  // Each new pixel spans 1.5 columns, one black and half the white: 0.5 / 1.5 * 255 = 85.
  ExpectPixel(*half, 0, 0, 85, 85, 85, 255);
  ExpectPixel(*half, 1, 0, 85, 85, 85, 255);
  // Shrinking to one pixel averages everything; keeping the size copies.
  ExpectPixel(*engine::ScaledDown(source, 1, 1), 0, 0, 85, 85, 85, 255);
  ExpectPixel(*engine::ScaledDown(source, 3, 1), 1, 0, 255, 255, 255, 255);
}

TEST(TextureScaling, ClearPixelsLendNoColourToAnEdge) {
  Texture source(2, 2);  // one opaque blue pixel, three clear red ones
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) source.SetPixel(x, y, {1, 0, 0, 0});
  source.SetPixel(1, 1, {0, 0, 1, 1});
  auto one = engine::ScaledDown(source, 1, 1);
  // Alpha is a plain mean, 255 / 4 = 63.75. Colour is weighted by alpha, so clear red adds
  // nothing; a plain mean would give red 191.
  ExpectPixel(*one, 0, 0, 0, 0, 255, 64);
  Texture clear(2, 2);
  ExpectPixel(*engine::ScaledDown(clear, 1, 1), 0, 0, 0, 0, 0, 0);
}

TEST(TextureScaling, RefusesSizesItCannotShrinkTo) {
  Texture source(4, 4);
  EXPECT_FALSE(engine::ScaledDown(source, 0, 2));
  EXPECT_FALSE(engine::ScaledDown(source, 2, -1));
  EXPECT_FALSE(engine::ScaledDown(source, 5, 4)) << "growing is not shrinking";
}

}  // namespace
