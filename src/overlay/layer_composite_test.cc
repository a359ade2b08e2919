/*
 * Tests CompositeLayerAt and BlendChannel: how the blend rounds at chosen alphas, that only the
 * layer's rectangle changes and lands the right way up despite bottom-up scan lines, and that a
 * misplaced or wrong-depth layer is refused with the image untouched.
 */
#include "overlay/layer_composite.h"

#include <gtest/gtest.h>

#include "image/bitmap_test_util.h"

namespace rondix {
namespace {

using testing::GetRgb;
using testing::MakeImage;
using testing::Rgb;
using testing::SameRgb;

TEST(LayerComposite, BlendRoundsSoAColourOverItselfStaysItself) {
  struct Case {
    // expected is the red result. For example, 255 over 0 at 128 gives (32640 + 0 + 127) / 255 =
    // 128, and 0 over 255 at 128 gives (0 + 32385 + 127) / 255 = 127. The old shift rule turned
    // 255 over 255 at 128 into 65025 >> 8 = 254.
    uint8_t fg, bg, alpha, expected;
  } cases[] = {
      {255, 255, 128, 255},  // >> 8 gave 254
      {255, 255, 1, 255},   {0, 0, 200, 0},      {77, 77, 77, 77},
      {255, 0, 128, 128},   {0, 255, 128, 127},   // about half and half
      {200, 10, 0, 10},     {200, 10, 255, 200},  // the ends are exact
      {255, 0, 1, 1},       {0, 255, 254, 1},
  };
  for (const Case& c : cases) {
    // A 1x1 layer at (1, 1) in a 3x2 image keeps the pixel off the image's outer columns. Green
    // (0) and blue (255 - fg) check the other channels against BlendChannel itself.
    Bitmap image(MakeImage(3, 2, 24, Rgb(c.bg, c.bg, c.bg)));
    Bitmap layer(MakeImage(1, 1, 32, Rgb(c.fg, 0, 255 - c.fg, c.alpha)));
    ASSERT_TRUE(CompositeLayerAt(image.get(), layer.get(), 1, 1));
    const RGBQUAD p = GetRgb(image.get(), 1, 1);
    EXPECT_EQ(p.rgbRed, c.expected) << int(c.fg) << " over " << int(c.bg) << " at " << int(c.alpha);
    EXPECT_EQ(p.rgbGreen, BlendChannel(0, c.bg, c.alpha));
    EXPECT_EQ(p.rgbBlue, BlendChannel(255 - c.fg, c.bg, c.alpha));
    EXPECT_EQ(BlendChannel(c.fg, c.bg, c.alpha), c.expected);
  }
}

TEST(LayerComposite, CoversOnlyTheLayersRectangleTheRightWayUp) {
  // The 2x3 layer placed at (3, 1) should put its top-left pixel at (3, 1) and its bottom-right,
  // (1, 2) in the layer, at (4, 3). Every other pixel stays black, including those under the
  // layer's transparent pixels.
  Bitmap image(MakeImage(6, 5, 24, Rgb(0, 0, 0)));
  Bitmap layer(MakeImage(2, 3, 32, Rgb(0, 0, 0, 0)));
  testing::SetRgb(layer.get(), 0, 0, Rgb(255, 0, 0, 255));  // its top-left pixel
  testing::SetRgb(layer.get(), 1, 2, Rgb(0, 255, 0, 255));  // its bottom-right pixel
  ASSERT_TRUE(CompositeLayerAt(image.get(), layer.get(), 3, 1));
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 6; ++x) {
      const RGBQUAD expected = x == 3 && y == 1   ? Rgb(255, 0, 0)
                               : x == 4 && y == 3 ? Rgb(0, 255, 0)
                                                  : Rgb(0, 0, 0);
      EXPECT_TRUE(SameRgb(GetRgb(image.get(), x, y), expected)) << x << "," << y;
    }
  }
}

TEST(LayerComposite, RefusesALayerOutsideTheImageOrOfAnotherDepth) {
  Bitmap image(MakeImage(4, 4, 24, Rgb(1, 2, 3)));
  Bitmap layer(MakeImage(2, 2, 32, Rgb(255, 255, 255, 255)));
  Bitmap flat(MakeImage(2, 2, 24, Rgb(255, 255, 255)));
  // With a 2-wide layer, x = 3 runs one column past the 4-wide image and y = 3 one row past it; -1
  // is off the left edge; flat is 24-bit rather than 32.
  EXPECT_FALSE(CompositeLayerAt(image.get(), layer.get(), 3, 0));
  EXPECT_FALSE(CompositeLayerAt(image.get(), layer.get(), 0, 3));
  EXPECT_FALSE(CompositeLayerAt(image.get(), layer.get(), -1, 0));
  EXPECT_FALSE(CompositeLayerAt(image.get(), flat.get(), 0, 0));
  // After every refusal the image still holds its fill colour everywhere.
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_TRUE(SameRgb(GetRgb(image.get(), x, y), Rgb(1, 2, 3)));
  }
}

}  // namespace
}  // namespace rondix
