/*
 * Maps a picture's FreeImage header to a PNG layout and serves its rows in PNG byte order, pass by
 * pass. PngLayoutOf turns image type, depth and colour type into the PNG colour type and depth, or
 * nothing for combinations it does not handle. PngRows builds its passes from the Adam7 steps, or
 * one whole-picture step, dropping empty ones. Row reads a full source row through the cursor's
 * reader via FullRow, which reorders colour bytes, swaps 16-bit samples and inverts grey, and for
 * interlaced layouts then picks the pass's pixels out of the cursor's scratch row.
 */
#include "png/png_rows.h"

#include <png.h>

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
// Only x86 gets the SSSE3 shuffle path; elsewhere the scalar loop does every pixel.
#define RONDIX_BYTE_SHUFFLE 1
#endif

namespace rondix {
namespace {

struct Adam7Step {
  unsigned x0, y0, dx, dy;
};
// Each entry is the first column, first row, column step and row step of one Adam7 pass.
constexpr Adam7Step kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                 {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
constexpr Adam7Step kWhole = {0, 0, 1, 1};

unsigned Spread(unsigned size, unsigned start, unsigned step) {
  // The count of positions start, start + step, ... below size: width 10, start 4, step 8 gives 13
  // / 8 = 1 (column 4 only); width 3 with start 4 gives 0, an empty pass.
  return size > start ? (size - start + step - 1) / step : 0;
}

// FreeImage's B, G, R(, A) pixels of `in` bytes into R, G, B(, A) pixels of `out` bytes, the
// alpha byte dropped when `out` is 3.
template <unsigned In, unsigned Out>
void ToRgbScalar(const uint8_t* line, uint8_t* out, unsigned from, unsigned width) {
  // Starts at pixel `from` so it finishes whatever the shuffle loop left.
  line += size_t{from} * In;
  out += size_t{from} * Out;
  for (unsigned x = from; x < width; ++x, line += In, out += Out) {
    out[0] = line[FI_RGBA_RED];
    out[1] = line[FI_RGBA_GREEN];
    out[2] = line[FI_RGBA_BLUE];
    if constexpr (Out == 4) out[3] = line[FI_RGBA_ALPHA];
  }
}

#ifdef RONDIX_BYTE_SHUFFLE
// Four pixels a step with one byte shuffle: the row copy is the stored path's main work.
template <unsigned In, unsigned Out>
__attribute__((target("ssse3"))) unsigned ToRgbShuffled(const uint8_t* line, uint8_t* out,
                                                        unsigned width) {
  static_assert(FI_RGBA_RED == 2 && FI_RGBA_BLUE == 0, "FreeImage keeps B, G, R here");
  alignas(16) uint8_t order[16];
  // Each output byte i takes input byte order[i]; 0x80 makes it zero. For 4 bytes in and 3 out,
  // output bytes 12 to 15 are zeros, overwritten by the next step or the scalar tail.
  for (unsigned i = 0; i < 16; ++i) order[i] = 0x80;  // zero: bytes beyond the four pixels
  for (unsigned p = 0; p < 4; ++p) {
    order[p * Out + 0] = static_cast<uint8_t>(p * In + 2);
    order[p * Out + 1] = static_cast<uint8_t>(p * In + 1);
    order[p * Out + 2] = static_cast<uint8_t>(p * In + 0);
    if constexpr (Out == 4) order[p * Out + 3] = static_cast<uint8_t>(p * In + 3);
  }
  const __m128i mask = _mm_load_si128(reinterpret_cast<const __m128i*>(order));
  // Each step reads and writes 16 bytes: stop while they are still inside both rows.
  unsigned x = 0;
  // Both the 16-byte load and store must stay inside their rows. For 3 bytes in and out and width
  // 6: x = 0 needs 16 <= 18 and runs; x = 4 needs 28 <= 18 and stops, so pixels 4 and 5 are left
  // to the scalar loop.
  for (; size_t{x + 4} * In + (16 - 4 * In) <= size_t{width} * In &&
         size_t{x + 4} * Out + (16 - 4 * Out) <= size_t{width} * Out;
       x += 4) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + size_t{x} * In));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + size_t{x} * Out),
                     _mm_shuffle_epi8(pixels, mask));
  }
  return x;
}

// Checked once at start-up, not per row.
const bool kShuffle = __builtin_cpu_supports("ssse3");
#endif

template <unsigned In, unsigned Out>
void ToRgb(const uint8_t* line, uint8_t* out, unsigned width) {
  unsigned done = 0;
#ifdef RONDIX_BYTE_SHUFFLE
  if (kShuffle) done = ToRgbShuffled<In, Out>(line, out, width);
#endif
  ToRgbScalar<In, Out>(line, out, done, width);
}

}  // namespace

std::optional<PngLayout> PngLayoutOf(FIBITMAP* image, bool interlaced) {
  // The bitmap serves as its own header; no row source is set, as the layout needs none.
  return PngLayoutOf(PngPicture{image, FreeImage_GetWidth(image), FreeImage_GetHeight(image),
                                FreeImage_GetColorType(image), nullptr},
                     interlaced);
}

std::optional<PngLayout> PngLayoutOf(const PngPicture& picture, bool interlaced) {
  FIBITMAP* image = picture.header;
  PngLayout layout;
  layout.width = picture.width;
  layout.height = picture.height;
  layout.interlaced = interlaced;
  if (layout.width == 0 || layout.height == 0) return std::nullopt;
  const FREE_IMAGE_TYPE type = FreeImage_GetImageType(image);
  // 16-bit RGB is decided before the bit-depth check, which admits only 1, 4, 8, 24 and 32.
  if (type == FIT_RGB16) {
    layout.colorType = PNG_COLOR_TYPE_RGB;
    layout.bitDepth = 16;
    layout.channels = 3;
    return layout;
  }
  const unsigned bpp = FreeImage_GetBPP(image);
  if (type != FIT_BITMAP || !(bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24 || bpp == 32)) {
    return std::nullopt;
  }
  // Only a palette bitmap carries a transparency table.
  const bool transparent =
      FreeImage_IsTransparent(image) != FALSE && FreeImage_GetTransparencyCount(image) > 0;
  switch (picture.colorType) {
    case FIC_MINISWHITE:
    case FIC_MINISBLACK:
      if (!transparent) {
        layout.colorType = PNG_COLOR_TYPE_GRAY;
        layout.bitDepth = static_cast<int>(bpp);
        // A ramp from white is inverted so that 0 becomes black, as PNG grey needs.
        layout.invert = picture.colorType == FIC_MINISWHITE;
        return layout;
      }
      [[fallthrough]];  // a grey picture with transparency keeps its palette
    case FIC_PALETTE:
      layout.colorType = PNG_COLOR_TYPE_PALETTE;
      layout.bitDepth = static_cast<int>(bpp);
      layout.transparencyTable = transparent;
      return layout;
    case FIC_RGBALPHA:
      layout.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
      layout.channels = 4;
      // RGBA keeps the default depth of 8 bits.
      return layout;
    case FIC_RGB:
      layout.colorType = PNG_COLOR_TYPE_RGB;
      layout.channels = 3;
      // A 32-bit bitmap that FreeImage calls RGB has its alpha byte dropped from each pixel.
      layout.dropAlpha = bpp == 32;
      return layout;
    // Any other colour type, such as CMYK, gets no layout and the save fails.
    default: return std::nullopt;
  }
}

PngRows::PngRows(const PngScanlines& source, const PngLayout& layout)
    : source_(source), layout_(layout) {
  const int count = layout.interlaced ? 7 : 1;
  for (int p = 0; p < count; ++p) {
    const Adam7Step& s = layout.interlaced ? kAdam7[p] : kWhole;
    PngPass pass;
    pass.width = Spread(layout.width, s.x0, s.dx);
    pass.height = Spread(layout.height, s.y0, s.dy);
    // Empty passes are skipped: a 1×1 picture keeps only the first Adam7 pass.
    if (pass.width == 0 || pass.height == 0) continue;
    pass.rowBytes = layout.RowBytes(pass.width);
    passes_.push_back(pass);
    // Row needs the Adam7 number because skipping empty passes shifts the indexes of passes_.
    passIndex_.push_back(static_cast<uint8_t>(p));
  }
}

size_t PngRows::FilteredBytes() const {
  size_t total = 0;
  // Each row adds one byte for its filter type.
  for (const PngPass& pass : passes_) total += size_t{pass.height} * (pass.rowBytes + 1);
  return total;
}

PngRowCursor PngRows::NewCursor() const {
  PngRowCursor cursor;
  cursor.reader = source_.NewReader();
  // Only interlaced rows are read whole first and then picked apart, so only they need scratch.
  if (layout_.interlaced) cursor.scratch.resize(FullRowBytes());
  return cursor;
}

bool PngRows::FullRow(unsigned y, uint8_t* out, PngScanlineReader& reader) const {
  const BYTE* line = reader.Line(y);
  if (line == nullptr) return false;
  const unsigned width = layout_.width;
  // Only the 16-bit RGB layout has depth 16. Each pixel becomes 6 bytes, R, G, B, high byte first.
  if (layout_.bitDepth == 16) {
    const auto* pixels = reinterpret_cast<const FIRGB16*>(line);
    for (unsigned x = 0; x < width; ++x, out += 6) {
      const WORD samples[3] = {pixels[x].red, pixels[x].green, pixels[x].blue};
      for (int c = 0; c < 3; ++c) {
        out[2 * c] = static_cast<uint8_t>(samples[c] >> 8);
        out[2 * c + 1] = static_cast<uint8_t>(samples[c]);
      }
    }
    return true;
  }
  switch (layout_.colorType) {
    case PNG_COLOR_TYPE_RGB:
      if (layout_.dropAlpha) {
        ToRgb<4, 3>(line, out, width);
      } else {
        ToRgb<3, 3>(line, out, width);
      }
      return true;
    case PNG_COLOR_TYPE_RGB_ALPHA: ToRgb<4, 4>(line, out, width); return true;
    // Grey and palette rows are copied as they are. Inversion flips every bit, so a d-bit value v
    // becomes 2^d - 1 - v, padding bits included.
    default: {
      const size_t bytes = layout_.RowBytes(width);
      if (!layout_.invert) {
        std::memcpy(out, line, bytes);
      } else {
        for (size_t i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(~line[i]);
      }
      return true;
    }
  }
}

bool PngRows::Row(size_t p, unsigned y, uint8_t* out, PngRowCursor& cursor) const {
  if (!layout_.interlaced) return FullRow(y, out, *cursor.reader);
  const Adam7Step& s = kAdam7[passIndex_[p]];
  uint8_t* scratch = cursor.scratch.data();
  // Row y of a pass is picture row y0 + y × dy: for the last pass (start 1, step 2), row 3 is
  // picture row 7.
  if (!FullRow(s.y0 + y * s.dy, scratch, *cursor.reader)) return false;
  const unsigned width = passes_[p].width;
  const unsigned bits = layout_.PixelBits();
  if (bits >= 8) {
    const unsigned bytes = bits / 8;
    for (unsigned i = 0; i < width; ++i) {
      std::memcpy(out + size_t{i} * bytes, scratch + size_t{s.x0 + i * s.dx} * bytes, bytes);
    }
    return true;
  }
  // 1, 2 or 4 bits a pixel, leftmost pixel in the high bits. The bits after the last pixel
  // are what libpng leaves there: zeros, inverted with the rest of an inverted row.
  std::memset(out, layout_.invert ? 0xFF : 0, passes_[p].rowBytes);
  const unsigned mask = (1u << bits) - 1;
  for (unsigned i = 0; i < width; ++i) {
    const size_t from = size_t{s.x0 + i * s.dx} * bits;
    // Pixel positions are counted in bits from the row's start, leftmost pixel in the high bits.
    // With 4 bits, the pass starting at column 2 with step 4 takes pixel 1 from column 6: bit 24,
    // the high nibble of byte 3. It lands at bit 4, the low nibble of byte 0.
    const unsigned value = (scratch[from / 8] >> (8 - bits - from % 8)) & mask;
    const size_t to = size_t{i} * bits;
    const unsigned shift = 8 - bits - to % 8;
    // The target bits are cleared before the value is merged in, because the fill above may have
    // set them to 1.
    out[to / 8] = static_cast<uint8_t>((out[to / 8] & ~(mask << shift)) | (value << shift));
  }
  return true;
}

}  // namespace rondix
