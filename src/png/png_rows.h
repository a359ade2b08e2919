// How a FreeImage bitmap becomes PNG rows: the header FreeImage's own PNG writer picks for
// it (colour type, bit depth, palette, transparency) and the rows in PNG byte order, top row
// first, RGB order, 16-bit samples big-endian, optionally split into the seven Adam7 passes.
//
// FreeImage keeps rows bottom-up in BGR(A) order with native 16-bit samples; a palette
// bitmap whose palette is a grey ramp is written as grey (inverted when the ramp runs from
// white), unless it has transparency; a 32-bit bitmap whose alpha is opaque everywhere is
// written as RGB.
#pragma once
#include <FreeImage.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace rondix {

struct PngLayout {
  unsigned width = 0;
  unsigned height = 0;
  int colorType = 0;  // PNG_COLOR_TYPE_*
  int bitDepth = 8;
  int channels = 1;
  bool invert = false;             // grey ramp from white: PNG grey has 0 as black
  bool dropAlpha = false;          // 32-bit bitmap, opaque everywhere: written as RGB
  bool transparencyTable = false;  // palette with a tRNS chunk
  bool interlaced = false;

  unsigned PixelBits() const { return static_cast<unsigned>(bitDepth * channels); }
  // The left neighbour's distance for the row filters.
  unsigned FilterBytes() const { return PixelBits() < 8 ? 1 : PixelBits() / 8; }
  size_t RowBytes(unsigned pixels) const { return (size_t{pixels} * PixelBits() + 7) / 8; }
};

// Null for bitmaps FreeImage's PNG writer refuses (16-bit RGB565/555, floating point,
// CMYK): the save fails as it did before.
std::optional<PngLayout> PngLayoutOf(FIBITMAP* image, bool interlaced);

struct PngPass {
  unsigned width = 0;
  unsigned height = 0;
  size_t rowBytes = 0;
};

// The rows of one picture, pass by pass (one pass without interlacing; empty Adam7 passes
// are left out, as the format requires). Row() may be called from several threads.
class PngRows {
 public:
  PngRows(FIBITMAP* image, const PngLayout& layout);

  const std::vector<PngPass>& Passes() const { return passes_; }
  size_t FullRowBytes() const { return layout_.RowBytes(layout_.width); }
  // Bytes of every filtered row of every pass (with the filter type bytes).
  size_t FilteredBytes() const;

  // Row y of pass p into `out` (passes_[p].rowBytes bytes). An interlaced picture needs
  // `scratch`, FullRowBytes() bytes, for the full row the pass picks its pixels from.
  void Row(size_t p, unsigned y, uint8_t* out, uint8_t* scratch) const;

 private:
  void FullRow(unsigned y, uint8_t* out) const;

  FIBITMAP* image_;
  PngLayout layout_;
  std::vector<PngPass> passes_;
  std::vector<uint8_t> passIndex_;  // Adam7 pass number of each entry of passes_
};

}  // namespace rondix
