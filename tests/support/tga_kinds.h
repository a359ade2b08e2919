// Every kind of Targa picture the decoders tell apart, as one table for tests that run a case
// per kind: true colour of each depth, greyscale, colour maps of each entry size, and the
// alpha rules (attribute bits, extension area verdicts, channels of zeros). Each kind's
// picture has runs inside rows and across them, and cycles through its alpha values.
//
//   for (const fixture::TgaKind& kind : fixture::TgaKinds())
//     for (const fixture::TgaLayout& layout : fixture::TgaLayouts())
//       fixture::WriteTga(path, fixture::KindPicture(kind, layout, 21, 9));
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "support/tga_writer.h"

namespace rondix::fixture {

struct TgaKind {
  const char* name;
  uint8_t type;  // uncompressed image type; RLE adds 8
  uint8_t depth;
  uint8_t mapBits;  // 0: no colour map
  uint8_t attributeBits;
  int attributesType;           // -1: no extension area
  std::vector<uint8_t> alphas;  // the fourth byte (or map entry alpha), in turn
  uint16_t mapFirst = 0;        // first colour map entry stored
};

std::span<const TgaKind> TgaKinds();

struct TgaLayout {
  const char* name;
  bool top;     // top-left origin
  bool right;   // right-to-left rows
  int variant;  // 0 raw, 1 RLE per row, 2 RLE packets across rows
};

// Each origin, raw and in both RLE variants.
std::span<const TgaLayout> TgaLayouts();

TgaDescription KindPicture(const TgaKind& kind, const TgaLayout& layout, unsigned width,
                           unsigned height);

}  // namespace rondix::fixture
