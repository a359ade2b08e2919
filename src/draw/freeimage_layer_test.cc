/*
 * Checks the hand-over to FreeImage: bit depth, size, channel values and row order from
 * ToFreeImage, then a round trip through FromFreeImage. It also checks that empty, 24-bit and null
 * input are refused.
 */
#include "draw/freeimage_layer.h"
#include "draw/rgba_readback_test_util.h"

#include <gtest/gtest.h>

namespace rondix {
namespace {

TEST(FreeImageLayer, CopiesStraightPixelsTopDown) {
  // Each set pixel has distinct channel values, so a swapped channel or a row placed upside down
  // shows up.
  RgbaImage image = *MakeRgbaImage(3, 2);
  image.At(0, 0) = {255, 0, 0, 255};
  image.At(2, 0) = {1, 2, 3, 4};
  image.At(1, 1) = {10, 200, 30, 128};
  const Bitmap layer = ToFreeImage(image);
  ASSERT_TRUE(layer);
  FIBITMAP* const bitmap = layer.get();
  EXPECT_EQ(FreeImage_GetBPP(bitmap), 32u);
  EXPECT_EQ(FreeImage_GetWidth(bitmap), 3u);
  EXPECT_EQ(FreeImage_GetHeight(bitmap), 2u);
  // The top row of the layer is FreeImage's last scan line; alpha is not premultiplied.
  const BYTE* top = FreeImage_GetScanLine(bitmap, 1);
  EXPECT_EQ(top[FI_RGBA_RED], 255);
  EXPECT_EQ(top[FI_RGBA_ALPHA], 255);
  // Each pixel takes 4 bytes in a scan line, so offset 8 addresses column 2 and offset 4 column 1.
  EXPECT_EQ(top[8 + FI_RGBA_RED], 1);
  EXPECT_EQ(top[8 + FI_RGBA_BLUE], 3);
  EXPECT_EQ(top[8 + FI_RGBA_ALPHA], 4);
  const BYTE* bottom = FreeImage_GetScanLine(bitmap, 0);
  EXPECT_EQ(bottom[4 + FI_RGBA_GREEN], 200);
  EXPECT_EQ(bottom[4 + FI_RGBA_ALPHA], 128);

  const auto back = FromFreeImage(bitmap);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pixels, image.pixels);
}

TEST(FreeImageLayer, RefusesWhatIsNotA32BitLayer) {
  // A default RgbaImage has zero sides, so the result is an empty Bitmap.
  EXPECT_EQ(ToFreeImage(RgbaImage{}), nullptr);
  // A 24-bit bitmap fails the depth check of FromFreeImage.
  const Bitmap rgb(FreeImage_Allocate(2, 2, 24));
  EXPECT_FALSE(FromFreeImage(rgb.get()));
  EXPECT_FALSE(FromFreeImage(nullptr));
}

}  // namespace
}  // namespace rondix
