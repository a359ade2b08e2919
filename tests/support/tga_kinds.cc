/*
 * Builds the table of Targa kinds and layouts and turns one kind with one layout into a
 * TgaDescription for the writer. KindPicture gives each visual pixel a colour slot from 0 to 7.
 * Colour-mapped kinds store that slot, shifted by mapFirst, as an index and list the eight slot
 * colours as the map. The other kinds store the slot's colour directly. Alpha comes in turn from
 * the kind's alpha list.
 */
#include "support/tga_kinds.h"

namespace rondix::fixture {
namespace {

// kVaried has eight entries, as many as there are colour slots, so slot i always gets alpha
// kVaried[i]. kZeros gives every pixel alpha 0, and kOpaque gives every pixel 255.
const std::vector<uint8_t> kVaried = {255, 0, 128, 1, 200, 127, 254, 64};
const std::vector<uint8_t> kZeros = {0};
const std::vector<uint8_t> kOpaque = {255};

// Fields in order: name, uncompressed type, depth, map entry bits, attribute bits, extension
// attributes type (-1 for none), alphas, and optionally mapFirst.
const TgaKind kKinds[] = {
    {"15-bit", kTgaTrueColor, 15, 0, 0, -1, kVaried},
    {"16-bit, attribute bit", kTgaTrueColor, 16, 0, 1, -1, kVaried},
    {"24-bit", kTgaTrueColor, 24, 0, 0, -1, kOpaque},
    {"32-bit alpha", kTgaTrueColor, 32, 0, 8, -1, kVaried},
    {"32-bit, undeclared, zeros", kTgaTrueColor, 32, 0, 0, -1, kZeros},
    {"32-bit, undeclared, real alpha", kTgaTrueColor, 32, 0, 0, -1, kVaried},
    {"32-bit, extension: no alpha", kTgaTrueColor, 32, 0, 8, 0, kVaried},
    {"32-bit, extension: premultiplied", kTgaTrueColor, 32, 0, 8, 4, kVaried},
    {"32-bit opaque", kTgaTrueColor, 32, 0, 8, -1, kOpaque},
    {"8-bit grey", kTgaGrey, 8, 0, 0, -1, kOpaque},
    {"16-bit grey + alpha", kTgaGrey, 16, 0, 8, -1, kVaried},
    {"16-bit grey, undeclared, zeros", kTgaGrey, 16, 0, 0, -1, kZeros},
    {"16-bit grey, extension: undefined", kTgaGrey, 16, 0, 8, 2, kVaried},
    {"8-bit index, 15-bit map", kTgaColorMapped, 8, 15, 0, -1, kOpaque},
    {"8-bit index, 16-bit map", kTgaColorMapped, 8, 16, 0, -1, kVaried},
    {"8-bit index, 24-bit map", kTgaColorMapped, 8, 24, 0, -1, kOpaque},
    {"8-bit index, 32-bit map", kTgaColorMapped, 8, 32, 0, -1, kVaried},
    {"8-bit index, 32-bit map, extension: no alpha", kTgaColorMapped, 8, 32, 0, 0, kVaried},
    {"8-bit index, map from entry 3", kTgaColorMapped, 8, 24, 0, -1, kOpaque, 3},
    {"16-bit index, 24-bit map", kTgaColorMapped, 16, 24, 0, -1, kOpaque},
    {"16-bit index, 32-bit map", kTgaColorMapped, 16, 32, 0, -1, kVaried},
};

constexpr TgaLayout kLayouts[] = {
    {"bottom-left, raw", false, false, 0},
    {"top-left, raw", true, false, 0},
    {"bottom-right, RLE", false, true, 1},
    {"top-right, RLE", true, true, 1},
    {"bottom-left, RLE across rows", false, false, 2},
    {"top-right, RLE across rows", true, true, 2},
};

// The slot picks the colour modulo 8 and the alpha modulo the list's size, so `alphas` must not be
// empty.
Rgba Colour(unsigned index, const std::vector<uint8_t>& alphas) {
  static const Rgba kColours[] = {{250, 10, 10}, {10, 240, 20},   {20, 30, 230}, {200, 200, 40},
                                  {90, 91, 92},  {255, 255, 255}, {0, 0, 0},     {123, 45, 67}};
  Rgba c = kColours[index % 8];
  c.a = alphas[index % alphas.size()];
  return c;
}

}  // namespace

std::span<const TgaKind> TgaKinds() { return kKinds; }
std::span<const TgaLayout> TgaLayouts() { return kLayouts; }

TgaDescription KindPicture(const TgaKind& kind, const TgaLayout& layout, unsigned width,
                           unsigned height) {
  TgaDescription desc;
  // An RLE layout turns, for example, kTgaTrueColor (2) into kTgaRleTrueColor (10).
  desc.imageType = static_cast<uint8_t>(kind.type + (layout.variant > 0 ? 8 : 0));
  desc.pixelDepth = kind.depth;
  desc.attributeBits = kind.attributeBits;
  desc.attributesType = kind.attributesType;
  desc.topToBottom = layout.top;
  desc.rightToLeft = layout.right;
  desc.rleAcrossRows = layout.variant == 2;
  desc.width = static_cast<int>(width);
  desc.height = static_cast<int>(height);
  for (unsigned y = 0; y < height; ++y) {
    for (unsigned x = 0; x < width; ++x) {
      // Runs of four, some of them across rows, between changing colours.
      const unsigned i = y * width + x;
      // Positions 0 to 3 of every eleven take slot 4, which forms runs of at least four. For a 21
      // by 9 picture, i = 165..168 is such a run: it covers the last three pixels of row 7 and the
      // first of row 8, so it crosses rows. The other positions mix i, y and x so that
      // neighbouring colours change.
      const unsigned index = i % 11 < 4 ? 4 : (i * 7 + y + x / 16) % 8;
      if (kind.mapBits != 0) {
        // The map is written from entry mapFirst on, so indices are shifted by the same amount and
        // still name the slot's colour.
        desc.indices.push_back(static_cast<uint16_t>(index + kind.mapFirst));
      } else {
        desc.pixels.push_back(Colour(index, kind.alphas));
      }
    }
  }
  if (kind.mapBits != 0) {
    desc.colorMapEntryBits = kind.mapBits;
    desc.colorMapFirst = kind.mapFirst;
    // Eight entries, one per slot, with the same per-slot alphas that true-colour kinds get.
    for (unsigned i = 0; i < 8; ++i) desc.colorMap.push_back(Colour(i, kind.alphas));
  }
  return desc;
}

}  // namespace rondix::fixture
