#include "image/flip.h"

#include <gtest/gtest.h>

#include "image/bitmap_test_util.h"

namespace rondix {
namespace {

using testing::GetRgb;
using testing::Rgb;
using testing::SameRgb;

// 3x2 picture with a distinct colour in every pixel: red = x * 50, green = y * 100.
Bitmap Numbered() {
  Bitmap image = testing::MakeImage(3, 2, 24);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x)
      testing::SetRgb(image.get(), x, y, Rgb(BYTE(x * 50), BYTE(y * 100), 7));
  }
  return image;
}

TEST(Flip, MirrorsInPlace) {
  const FlipParams cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const FlipParams& c : cases) {
    Bitmap input = Numbered();
    FIBITMAP* const given = input.get();
    const Bitmap image = Flip(std::move(input), c);
    EXPECT_EQ(image.get(), given);
    // Every pixel (x, y) now holds what was at the mirrored place.
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) {
        const int sourceX = c.horizontal ? 2 - x : x;
        const int sourceY = c.vertical ? 1 - y : y;
        EXPECT_TRUE(
            SameRgb(GetRgb(image.get(), x, y), Rgb(BYTE(sourceX * 50), BYTE(sourceY * 100), 7)))
            << c.horizontal << c.vertical << " at " << x << "," << y;
      }
    }
  }
  EXPECT_FALSE(Flip(Bitmap(), {true, true}));  // nothing to do, no crash
}

}  // namespace
}  // namespace rondix
