/*
 * Tests the colour steps on small in-memory bitmaps by checking depth, pixels read through the
 * top-down helpers, and whether in-place work returns the same raw pointer. Each input is moved
 * into its step, so only the saved pointer is compared afterwards.
 */
#include "image/color_adjust.h"

#include <gtest/gtest.h>

#include "image/bitmap_test_util.h"

namespace rondix {
namespace {

using testing::GetIndex;
using testing::GetRgb;
using testing::MakeImage;
using testing::Rgb;
using testing::SameRgb;

// Any non-zero invert turns inversion on.
ColorCorrectionParams Correction(int brightness, int contrast, float gamma, int invert) {
  return {true, brightness, contrast, gamma, invert != 0};
}

TEST(CorrectColors, NeutralSettingsKeepThePixels) {
  Bitmap image = MakeImage(4, 4, 24, Rgb(10, 128, 250));
  FIBITMAP* const given = image.get();
  const Bitmap out = CorrectColors(std::move(image), Correction(0, 0, 1.0f, 0));
  // Zero brightness and contrast with gamma 1 must keep both the bitmap and its pixels.
  EXPECT_EQ(out.get(), given);
  EXPECT_TRUE(SameRgb(GetRgb(out.get(), 1, 1), Rgb(10, 128, 250)));
}

TEST(CorrectColors, InvertsAndBrightensInPlace) {
  Bitmap image = MakeImage(4, 4, 32, Rgb(10, 128, 250, 77));
  FIBITMAP* const given = image.get();
  const Bitmap out = CorrectColors(std::move(image), Correction(0, 0, 1.0f, 1));
  EXPECT_EQ(out.get(), given);
  // Inversion takes each channel to 255 minus its value: 10, 128 and 250 become 245, 127 and 5.
  EXPECT_TRUE(SameRgb(GetRgb(out.get(), 1, 1), Rgb(245, 127, 5)));
  EXPECT_EQ(GetRgb(out.get(), 1, 1).rgbReserved, 77);  // alpha untouched

  // An 8-bit palette image stays 8-bit, and 50 percent brightness must raise index 100.
  const Bitmap grey = CorrectColors(testing::MakeGrey(4, 4, 100), Correction(50, 0, 1.0f, 0));
  ASSERT_TRUE(grey);
  EXPECT_EQ(FreeImage_GetBPP(grey.get()), 8u);
  EXPECT_GT(GetIndex(grey.get(), 1, 1), 100);
}

TEST(CorrectColors, WidensDepthsFreeImageCannotAdjust) {
  // 16-bit images are widened too, so the correction is not silently skipped.
  const Bitmap high = CorrectColors(MakeImage(4, 4, 16, Rgb(0, 0, 0)), Correction(0, 0, 1.0f, 1));
  ASSERT_TRUE(high);
  EXPECT_EQ(FreeImage_GetBPP(high.get()), 24u);
  // Black read back as white after widening from 16 bits shows that the inversion ran.
  EXPECT_TRUE(SameRgb(GetRgb(high.get(), 1, 1), Rgb(255, 255, 255)));

  const Bitmap mono = CorrectColors(Bitmap(FreeImage_Allocate(4, 4, 1)), Correction(0, 0, 1.0f, 0));
  ASSERT_TRUE(mono);
  EXPECT_EQ(FreeImage_GetBPP(mono.get()), 24u);
}

TEST(Greyscale, GivesEightBitGrey) {
  struct Case {
    Bitmap image;
    BYTE grey;
  };
  // The third case is a 48-bit RGB16 image, which Greyscale must first bring to 24 bits.
  Case cases[] = {
      {MakeImage(4, 4, 32, Rgb(200, 200, 200, 10)), 200},
      {MakeImage(4, 4, 24, Rgb(255, 0, 0)), 54},  // Rec. 709 weights, as FreeImage uses
      {Bitmap(FreeImage_AllocateT(FIT_RGB16, 4, 4)), 0},
  };
  for (Case& c : cases) {
    const Bitmap out = Greyscale(std::move(c.image), {true});
    ASSERT_TRUE(out);
    EXPECT_EQ(FreeImage_GetBPP(out.get()), 8u);
    EXPECT_EQ(FreeImage_GetColorType(out.get()), FIC_MINISBLACK);
    // Pure red 255 times the red weight 0.2126 is about 54; the tolerance of one absorbs rounding.
    EXPECT_NEAR(GetIndex(out.get(), 1, 1), c.grey, 1);
  }
}

TEST(Threshold, GivesOneBitWithTheLowByteAsLevel) {
  // 384 has the low byte 128, so both levels must split 129 from 127 the same way.
  for (int level : {128, 384}) {
    Bitmap image = MakeImage(4, 4, 24, Rgb(127, 127, 127));
    testing::SetRgb(image.get(), 0, 0, Rgb(129, 129, 129));
    const Bitmap out = Threshold(std::move(image), {true, level});
    ASSERT_TRUE(out) << level;
    EXPECT_EQ(FreeImage_GetBPP(out.get()), 1u);
    EXPECT_EQ(GetIndex(out.get(), 0, 0), 1) << level;
    EXPECT_EQ(GetIndex(out.get(), 1, 1), 0) << level;
  }
}

TEST(Dither, GivesOneBit) {
  Bitmap image = MakeImage(8, 8, 24, Rgb(0, 0, 0));
  testing::SetRgb(image.get(), 0, 0, Rgb(255, 255, 255));
  const Bitmap out = Dither(std::move(image), {true, FID_FS});
  ASSERT_TRUE(out);
  EXPECT_EQ(FreeImage_GetBPP(out.get()), 1u);
  // Pure white and pure black carry no error to diffuse, so they keep their values.
  EXPECT_EQ(GetIndex(out.get(), 0, 0), 1);
  EXPECT_EQ(GetIndex(out.get(), 4, 4), 0);
}

TEST(Dither, AfterThresholdKeepsTheBlackAndWhitePicture) {
  Bitmap image = MakeImage(8, 8, 24, Rgb(20, 20, 20));
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 4; ++x) testing::SetRgb(image.get(), x, y, Rgb(230, 230, 230));
  }
  // Dither widens the 1-bit threshold result to 24 bits, and the pure black and white halves
  // dither to themselves.
  const Bitmap out = Dither(Threshold(std::move(image), {true, 128}), {true, FID_FS});
  ASSERT_TRUE(out);
  EXPECT_EQ(FreeImage_GetBPP(out.get()), 1u);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(GetIndex(out.get(), x, y), x < 4 ? 1 : 0);
  }
}

TEST(DitherMethod, MapsTheAlgorithmToFreeImageMethods) {
  const struct {
    int algorithm;
    FREE_IMAGE_DITHER method;
  } cases[] = {{0, FID_FS},           {1, FID_BAYER4x4},   {2, FID_BAYER8x8},
               {3, FID_BAYER16x16},   {4, FID_CLUSTER6x6}, {5, FID_CLUSTER8x8},
               {6, FID_CLUSTER16x16}, {7, FID_FS},         {-1, FID_FS}};
  // Indices 0 to 6 follow the table's order, while 7 and -1 fall outside it.
  for (const auto& c : cases) EXPECT_EQ(DitherMethod(c.algorithm), c.method) << c.algorithm;
}

}  // namespace
}  // namespace rondix
