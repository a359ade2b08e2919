#include "image/bitmap.h"

#include <gtest/gtest.h>

#include <utility>

#include "image/bitmap_test_util.h"

namespace rondix {
namespace {

TEST(Bitmap, ResetUnloadsTheHeldImageOnlyWhenANewOneComes) {
  Bitmap image(FreeImage_Allocate(2, 2, 24));
  FIBITMAP* const held = image.get();
  image.reset(held);  // a FreeImage call that handed back its input
  EXPECT_EQ(image.get(), held);
  EXPECT_EQ(image.width(), 2u);  // still alive

  image.reset(nullptr);  // a FreeImage call that failed
  EXPECT_FALSE(image);
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(image.width(), 0u);
}

TEST(Bitmap, MovesOwnership) {
  Bitmap first(FreeImage_Allocate(3, 1, 8));
  FIBITMAP* const held = first.get();
  Bitmap second = std::move(first);
  EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move): moved-from is empty by contract
  EXPECT_EQ(second.get(), held);

  Bitmap third(FreeImage_Allocate(1, 1, 24));
  third = std::move(second);  // unloads what third held
  EXPECT_EQ(third.get(), held);

  FIBITMAP* const released = third.release();
  EXPECT_FALSE(third);
  EXPECT_EQ(released, held);
  Bitmap again(released);  // owned once more, unloaded at the end
}

TEST(To24Bits, WidensAndKeepsNoImageEmpty) {
  const Bitmap wide = To24Bits(testing::MakeGrey(4, 2, 200));
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide.bpp(), 24u);
  EXPECT_TRUE(testing::SameRgb(testing::GetRgb(wide.get(), 1, 1), testing::Rgb(200, 200, 200)));
  EXPECT_FALSE(To24Bits(Bitmap()));
}

}  // namespace
}  // namespace rondix
