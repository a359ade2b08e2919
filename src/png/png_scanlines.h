// Where the PNG writer reads a picture's rows: a FreeImage bitmap in memory, or anything
// else that hands out rows in the same layout (a file decoded row by row, see
// run/stream_file.h), so a picture never has to be held whole.
//
// The layout is FreeImage's scanline layout: B, G, R (and A) bytes, 16-bit samples in the
// machine's order, indices packed from the high bits; rows are numbered from the top.
#pragma once
#include <FreeImage.h>

#include <cstdint>
#include <memory>

namespace rondix {

// One thread's way into the rows: it may keep a few rows read ahead.
class PngScanlineReader {
 public:
  virtual ~PngScanlineReader() = default;
  // Row y, 0 being the top one; valid until the next call. Null when it cannot be read
  // (the file went away or changed under us).
  virtual const uint8_t* Line(unsigned y) = 0;
};

class PngScanlines {
 public:
  virtual ~PngScanlines() = default;
  // A reader for one thread; the readers of one picture may be used side by side.
  virtual std::unique_ptr<PngScanlineReader> NewReader() const = 0;
};

// A picture as the writer takes it.
struct PngPicture {
  // Depth, image type, palette, transparency table, resolution, background, ICC profile
  // and comments; its own size and pixels are not read (it may be a header-only bitmap).
  FIBITMAP* header = nullptr;
  unsigned width = 0;
  unsigned height = 0;
  // What FreeImage_GetColorType says of the whole picture (it reads every alpha value of a
  // 32-bit one).
  FREE_IMAGE_COLOR_TYPE colorType = FIC_RGB;
  const PngScanlines* rows = nullptr;
};

// The rows of a bitmap in memory.
class BitmapScanlines final : public PngScanlines {
 public:
  explicit BitmapScanlines(FIBITMAP* image) : image_(image) {}
  std::unique_ptr<PngScanlineReader> NewReader() const override;

 private:
  FIBITMAP* image_;
};

}  // namespace rondix
