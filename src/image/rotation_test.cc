#include "image/rotation.h"

#include <gtest/gtest.h>

#include "image/bitmap_test_util.h"

namespace rondix {
namespace {

using testing::GetRgb;
using testing::MakeImage;
using testing::Rgb;
using testing::SameRgb;

RotationParams Rotation(int angle, int type = 0, RGBQUAD back = Rgb(0, 0, 0)) {
  return {true, angle, type, back};
}

TEST(Rotate, LeavesTheImageWhenOffOrTheAngleDoesNotRotate) {
  EXPECT_EQ(Rotate(Bitmap(), Rotation(90)), nullptr);

  RotationParams off = Rotation(90);
  off.on = false;
  Bitmap image = testing::MakeGrey(20, 10, 9);
  FIBITMAP* const given = image.get();
  image = Rotate(std::move(image), off);
  EXPECT_EQ(image.get(), given);
  for (int angle : {0, 360, -90, 450}) {
    image = Rotate(std::move(image), Rotation(angle));
    EXPECT_EQ(image.get(), given) << angle;
  }
  EXPECT_EQ(FreeImage_GetBPP(image.get()), 8u);  // not even converted
}

TEST(Rotate, SimpleNinetyDegreesTurnsCounterClockwise) {
  Bitmap image = MakeImage(200, 100, 24, Rgb(0, 0, 255));
  testing::SetRgb(image.get(), 0, 0, Rgb(255, 0, 0));
  const Bitmap out = Rotate(std::move(image), Rotation(90));
  ASSERT_TRUE(out);
  EXPECT_EQ(FreeImage_GetWidth(out.get()), 100u);
  EXPECT_EQ(FreeImage_GetHeight(out.get()), 200u);
  // The top-left pixel ends at the bottom-left.
  EXPECT_TRUE(SameRgb(GetRgb(out.get(), 0, 199), Rgb(255, 0, 0)));
  EXPECT_TRUE(SameRgb(GetRgb(out.get(), 0, 0), Rgb(0, 0, 255)));
}

TEST(Rotate, RotatesAtTwentyFourOrThirtyTwoBits) {
  const Bitmap grey = Rotate(testing::MakeGrey(20, 10, 77), Rotation(90));
  ASSERT_TRUE(grey);
  EXPECT_EQ(FreeImage_GetBPP(grey.get()), 24u);
  EXPECT_TRUE(SameRgb(GetRgb(grey.get(), 5, 5), Rgb(77, 77, 77)));

  const Bitmap high = Rotate(MakeImage(20, 10, 16, Rgb(255, 0, 0)), Rotation(180));
  ASSERT_TRUE(high);
  EXPECT_EQ(FreeImage_GetBPP(high.get()), 24u);

  Bitmap image = MakeImage(20, 10, 32, Rgb(0, 255, 0, 255));
  testing::SetRgb(image.get(), 0, 0, Rgb(255, 0, 0, 128));
  const Bitmap alpha = Rotate(std::move(image), Rotation(90));
  ASSERT_TRUE(alpha);
  EXPECT_EQ(FreeImage_GetBPP(alpha.get()), 32u);
  EXPECT_EQ(GetRgb(alpha.get(), 0, 19).rgbReserved, 128);
  EXPECT_EQ(GetRgb(alpha.get(), 5, 5).rgbReserved, 255);
}

TEST(Rotate, SimpleRotationFillsTheCornersWithTheBackColour) {
  for (const RGBQUAD back : {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 0)}) {
    const Bitmap out = Rotate(MakeImage(40, 20, 24, Rgb(0, 0, 255)), Rotation(45, 0, back));
    ASSERT_TRUE(out);
    const int width = static_cast<int>(FreeImage_GetWidth(out.get()));
    const int height = static_cast<int>(FreeImage_GetHeight(out.get()));
    EXPECT_GT(width, 40);  // the canvas grows to hold the turned picture
    EXPECT_GT(height, 20);
    const int red = back.rgbRed, green = back.rgbGreen;
    EXPECT_TRUE(SameRgb(GetRgb(out.get(), 0, 0), back)) << red << "," << green;
    EXPECT_TRUE(SameRgb(GetRgb(out.get(), width - 1, height - 1), back)) << red << "," << green;
    EXPECT_TRUE(SameRgb(GetRgb(out.get(), width / 2, height / 2), Rgb(0, 0, 255)));
  }
}

TEST(Rotate, AdvancedRotationKeepsTheSize) {
  const Bitmap out =
      Rotate(MakeImage(200, 100, 24, Rgb(90, 90, 90)), Rotation(45, 1, Rgb(255, 0, 0)));
  ASSERT_TRUE(out);
  EXPECT_EQ(FreeImage_GetWidth(out.get()), 200u);
  EXPECT_EQ(FreeImage_GetHeight(out.get()), 100u);
  EXPECT_TRUE(SameRgb(GetRgb(out.get(), 100, 50), Rgb(90, 90, 90)));
}

TEST(Rotate, AnUnknownTypeOnlyConvertsTheDepth) {
  const Bitmap out = Rotate(testing::MakeGrey(20, 10, 5), Rotation(90, 2));
  ASSERT_TRUE(out);
  EXPECT_EQ(FreeImage_GetBPP(out.get()), 24u);
  EXPECT_EQ(FreeImage_GetWidth(out.get()), 20u);
}

}  // namespace
}  // namespace rondix
