// How a FreeImage bitmap becomes PNG rows: the header FreeImage's own PNG writer picks for
// it (colour type, bit depth, palette, transparency) and the rows in PNG byte order, top row
// first, RGB order, 16-bit samples big-endian, optionally split into the seven Adam7 passes.
// The rows come from a PngScanlines source: the bitmap itself, or a file read row by row.
//
// FreeImage keeps rows in BGR(A) order with native 16-bit samples; a palette
// bitmap whose palette is a grey ramp is written as grey (inverted when the ramp runs from
// white), unless it has transparency; a 32-bit bitmap whose alpha is opaque everywhere is
// written as RGB.
#pragma once
#include <FreeImage.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "png/png_scanlines.h"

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

// Null for pictures FreeImage's PNG writer refuses (16-bit RGB565/555, floating point,
// CMYK): the save fails as it did before.
std::optional<PngLayout> PngLayoutOf(const PngPicture& picture, bool interlaced);
std::optional<PngLayout> PngLayoutOf(FIBITMAP* image, bool interlaced);

struct PngPass {
  unsigned width = 0;
  unsigned height = 0;
  size_t rowBytes = 0;
};

// One thread's state for reading rows: its scanline reader and a full row for the Adam7
// passes to pick their pixels from.
struct PngRowCursor {
  std::unique_ptr<PngScanlineReader> reader;
  std::vector<uint8_t> scratch;
};

// The rows of one picture, pass by pass (one pass without interlacing; empty Adam7 passes
// are left out, as the format requires). Several threads may read rows at once, each
// with its own cursor.
class PngRows {
 public:
  PngRows(const PngScanlines& source, const PngLayout& layout);

  const std::vector<PngPass>& Passes() const { return passes_; }
  size_t FullRowBytes() const { return layout_.RowBytes(layout_.width); }
  // Bytes of every filtered row of every pass (with the filter type bytes).
  size_t FilteredBytes() const;

  PngRowCursor NewCursor() const;
  // Row y of pass p into `out` (passes_[p].rowBytes bytes). False when the source could
  // not give it.
  bool Row(size_t p, unsigned y, uint8_t* out, PngRowCursor& cursor) const;

 private:
  bool FullRow(unsigned y, uint8_t* out, PngScanlineReader& reader) const;

  const PngScanlines& source_;
  PngLayout layout_;
  std::vector<PngPass> passes_;
  std::vector<uint8_t> passIndex_;  // Adam7 pass number of each entry of passes_
};

}  // namespace rondix
