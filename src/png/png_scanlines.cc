/*
 * Hands out readers over a bitmap in memory, turning top-based row numbers into FreeImage's
 * bottom-up scanlines.
 */
#include "png/png_scanlines.h"

namespace rondix {
namespace {

class BitmapReader final : public PngScanlineReader {
 public:
  explicit BitmapReader(FIBITMAP* image) : image_(image), height_(FreeImage_GetHeight(image)) {}
  // FreeImage keeps the bottom row first.
  const uint8_t* Line(unsigned y) override {
    // For a height of 10, row 0 is scanline 9 and row 9 is scanline 0.
    return FreeImage_GetScanLine(image_, static_cast<int>(height_ - 1 - y));
  }

 private:
  FIBITMAP* image_;
  unsigned height_;
};

}  // namespace

std::unique_ptr<PngScanlineReader> BitmapScanlines::NewReader() const {
  return std::make_unique<BitmapReader>(image_);
}

}  // namespace rondix
