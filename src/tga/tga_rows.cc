#include "tga/tga_rows.h"

#include <algorithm>
#include <cstring>

#include "tga/read_fully.h"
#include "tga/tga_rle.h"

namespace rondix {
namespace {

// How much of the file a reader holds: a few hundred rows of a usual picture, at least the
// longest row a file can have (65535 pixels of 4 bytes, or RLE packets of 1 pixel).
constexpr size_t kWindowBytes = size_t{1} << 20;
constexpr unsigned kMaxPacketPixels = 128;

uint8_t Expand5(unsigned v) { return static_cast<uint8_t>((v * 0xFF) / 0x1F); }

// One colour map entry as B, G, R, A.
RGBQUAD Colour(const uint8_t* p, int bits) {
  RGBQUAD c{};
  c.rgbReserved = 0xFF;
  if (bits == 15 || bits == 16) {
    const auto v = static_cast<unsigned>(p[0] | (p[1] << 8));
    c.rgbRed = Expand5((v >> 10) & 0x1F);
    c.rgbGreen = Expand5((v >> 5) & 0x1F);
    c.rgbBlue = Expand5(v & 0x1F);
  } else {
    c.rgbBlue = p[0];
    c.rgbGreen = p[1];
    c.rgbRed = p[2];
    if (bits == 32) c.rgbReserved = p[3];
  }
  return c;
}

// The depth each kind decodes to, as FreeImage decodes it where it can: 8-bit indices and
// grey keep 8 bits, 16-bit indices take their map's colours, grey with an attribute byte
// becomes 32-bit, 15 and 16-bit colour 5-5-5 words.
unsigned DecodedBpp(const TgaInfo& info) {
  if (info.colorMapped) return info.pixelDepth == 8 ? 8 : info.colorMapEntryBits == 32 ? 32 : 24;
  if (info.grey) return info.pixelDepth == 8 ? 8 : 32;
  return info.pixelDepth == 15 ? 16 : info.pixelDepth;
}

}  // namespace

TgaRows::TgaRows(int fd, const TgaInfo& info, TgaRowsAs as)
    : fd_(fd), info_(info), as_(as), bpp_(DecodedBpp(info)) {}

std::unique_ptr<TgaRows> TgaRows::Open(int fd, const TgaInfo& info, TgaRowsAs as,
                                       TgaRefusal& refusal) {
  refusal = info.refusal;
  if (!info.ok) return nullptr;
  std::unique_ptr<TgaRows> rows(new TgaRows(fd, info, as));
  if (info.colorMapped) refusal = rows->ReadColorMap();
  if (refusal == TgaRefusal::None && info.rle) refusal = rows->IndexRle();
  if (refusal == TgaRefusal::None && as == TgaRowsAs::Loaded && rows->bpp_ == 32) {
    // A channel that is not alpha becomes opaque, as the loader makes it.
    rows->opaque_ = info.alpha == TgaAlpha::Ignore;
    if (info.alpha == TgaAlpha::Undeclared) refusal = rows->ScanAlpha();
  }
  if (refusal != TgaRefusal::None) return nullptr;
  return rows;
}

TgaRefusal TgaRows::ReadColorMap() {
  const size_t first = info_.colorMapFirst;
  map_.assign(first + info_.colorMapLength, RGBQUAD{0, 0, 0, 0xFF});
  const auto entryBytes = static_cast<size_t>(info_.colorMapEntryBytes);
  std::vector<uint8_t> raw(size_t{info_.colorMapLength} * entryBytes);
  if (!ReadFully(fd_, info_.colorMapOffset, raw.data(), raw.size())) {
    return TgaRefusal::CannotReadColorMap;
  }
  for (size_t i = 0; i < info_.colorMapLength; ++i) {
    map_[first + i] = Colour(raw.data() + i * entryBytes, info_.colorMapEntryBits);
  }
  return TgaRefusal::None;
}

TgaRefusal TgaRows::IndexRle() {
  const uint64_t width = info_.width;
  starts_.resize(info_.height);
  RlePacketCursor packets(fd_, info_.pixelDataOffset, info_.pixelDataEnd, width * info_.height,
                          static_cast<uint64_t>(info_.bytesPerPixel));
  const unsigned height = info_.height;
  RowStart* const starts = starts_.data();
  unsigned row = 0;
  return packets.Walk([&](const RlePacket& packet) {
    // Every row whose first pixel lies in this packet starts there.
    for (; row < height && row * width < packet.pixelsBefore + packet.pixels; ++row) {
      starts[row] = {packet.offset, static_cast<uint8_t>(row * width - packet.pixelsBefore)};
    }
  });
}

TgaRefusal TgaRows::ScanAlpha() {
  TgaRowReader reader(*this);
  for (unsigned r = 0; r < info_.height; ++r) {
    // In file order, so the file is read front to back.
    const uint8_t* line = reader.Line(info_.topToBottom ? r : info_.height - 1 - r);
    if (line == nullptr) return reader.failure();
    for (unsigned x = 0; x < info_.width; ++x) {
      if (line[4 * x + FI_RGBA_ALPHA] != 0) return TgaRefusal::None;
    }
  }
  // Nothing but zeros: a writer's filler, not a picture that is invisible everywhere.
  opaque_ = true;
  return TgaRefusal::None;
}

void TgaRows::RowSpan(unsigned r, uint64_t& begin, uint64_t& end) const {
  const uint64_t pixelBytes = static_cast<uint64_t>(info_.bytesPerPixel);
  if (!info_.rle) {
    const uint64_t rowBytes = uint64_t{info_.width} * pixelBytes;
    begin = info_.pixelDataOffset + r * rowBytes;
    end = begin + rowBytes;
    return;
  }
  begin = starts_[r].offset;
  // The row ends in the packet where the next one starts, at the latest.
  const uint64_t packetBytes = 1 + kMaxPacketPixels * pixelBytes;
  end = r + 1 < info_.height ? std::min(info_.pixelDataEnd, starts_[r + 1].offset + packetBytes)
                             : info_.pixelDataEnd;
}

Bitmap TgaRows::NewBitmap(unsigned rows) const {
  const auto width = static_cast<int>(info_.width);
  const auto height = static_cast<int>(rows);
  Bitmap image(bpp_ == 16
                   ? FreeImage_Allocate(width, height, 16, FI16_555_RED_MASK, FI16_555_GREEN_MASK,
                                        FI16_555_BLUE_MASK)
                   : FreeImage_Allocate(width, height, static_cast<int>(bpp_), FI_RGBA_RED_MASK,
                                        FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
  if (!image || bpp_ != 8) return image;

  // Entries the colour map leaves: FreeImage keeps its grey ramp there, our reader black.
  const bool greyRamp = as_ == TgaRowsAs::Loaded && info_.decoder == TgaDecoder::FreeImage;
  RGBQUAD* palette = FreeImage_GetPalette(image.get());
  for (unsigned i = 0; i < 256; ++i) {
    const BYTE level = static_cast<BYTE>(i);
    palette[i] = info_.grey || (i >= map_.size() && greyRamp) ? RGBQUAD{level, level, level, 0}
                 : i < map_.size()                            ? map_[i]
                                                              : RGBQUAD{};
    palette[i].rgbReserved = 0;
  }
  const bool alphaIgnored = as_ == TgaRowsAs::Loaded && info_.alpha == TgaAlpha::Ignore;
  if (info_.colorMapped && info_.colorMapEntryBits == 32 && !alphaIgnored) {
    BYTE table[256];
    for (unsigned i = 0; i < 256; ++i) table[i] = i < map_.size() ? map_[i].rgbReserved : 0xFF;
    FreeImage_SetTransparencyTable(image.get(), table, 256);
  }
  return image;
}

std::unique_ptr<TgaRowReader> TgaRows::NewReader() const {
  return std::make_unique<TgaRowReader>(*this);
}

TgaRowReader::TgaRowReader(const TgaRows& rows) : rows_(rows), line_(rows.LineBytes()) {}

bool TgaRowReader::Hold(uint64_t begin, uint64_t end, bool forward, bool alone) {
  if (begin >= windowBegin_ && end <= windowEnd_) return true;
  const TgaInfo& info = rows_.info_;
  uint64_t from = begin, to = end;
  if (alone) {
    // Just the row.
  } else if (forward) {
    to = std::max(end, std::min(info.pixelDataEnd, begin + kWindowBytes));
  } else {
    const uint64_t floor = info.pixelDataOffset;
    from = std::min(begin, end - floor > kWindowBytes ? end - kWindowBytes : floor);
  }
  window_.resize(static_cast<size_t>(to - from));
  windowBegin_ = windowEnd_ = 0;
  if (!ReadFully(rows_.fd_, from, window_.data(), window_.size())) return false;
  windowBegin_ = from;
  windowEnd_ = to;
  return true;
}

const uint8_t* TgaRowReader::Line(unsigned y) {
  const TgaInfo& info = rows_.info_;
  if (y >= info.height) return nullptr;
  const unsigned r = info.topToBottom ? y : info.height - 1 - y;
  // Rows go the way the last two went; a first read of the last row goes backwards. Rows
  // taken a few apart (the Adam7 passes) are read alone: a window would be mostly skipped.
  const bool forward = lastRow_ < 0 ? r + 1 < info.height || r == 0 : r >= lastRow_;
  const bool apart = lastRow_ >= 0 && (r > lastRow_ + 1 || r + 1 < lastRow_);
  lastRow_ = r;
  uint64_t begin = 0, end = 0;
  rows_.RowSpan(r, begin, end);
  if (!Hold(begin, end, forward, apart)) {
    failure_ = TgaRefusal::PixelDataTruncated;
    return nullptr;
  }
  const uint8_t* stored = window_.data() + (begin - windowBegin_);
  const size_t size = static_cast<size_t>(end - begin);

  // Stored as decoded: the file's own bytes will do.
  const unsigned pixelBits = static_cast<unsigned>(info.bytesPerPixel) * 8;
  const bool asStored = !info.rle && !info.rightToLeft && !rows_.opaque_ &&
                        pixelBits == rows_.bpp_ && rows_.bpp_ != 16;
  if (asStored) return stored;
  if (!Decode(stored, size, r, line_.data())) {
    failure_ = TgaRefusal::RleDiffersFromIndex;
    return nullptr;
  }
  return line_.data();
}

bool TgaRowReader::Decode(const uint8_t* stored, size_t size, unsigned r, uint8_t* line) {
  const TgaInfo& info = rows_.info_;
  const unsigned width = info.width;
  const auto pixelBytes = static_cast<size_t>(info.bytesPerPixel);
  const unsigned outBytes = rows_.bpp_ / 8;
  if (!info.rle) {
    DecodePixels(stored, width, line);
  } else {
    const uint8_t* at = stored;
    const uint8_t* end = stored + size;
    unsigned skip = rows_.starts_[r].used;
    for (unsigned x = 0; x < width;) {
      if (at >= end) return false;
      const uint8_t packet = *at++;
      const unsigned count = (packet & 0x7Fu) + 1;
      if (skip >= count) return false;
      const unsigned take = std::min(count - skip, width - x);
      uint8_t* out = line + size_t{x} * outBytes;
      if (packet & 0x80) {
        if (static_cast<size_t>(end - at) < pixelBytes) return false;
        DecodePixels(at, 1, out);
        for (unsigned i = 1; i < take; ++i) std::memcpy(out + i * outBytes, out, outBytes);
        at += pixelBytes;
      } else {
        if (static_cast<size_t>(end - at) < count * pixelBytes) return false;
        DecodePixels(at + skip * pixelBytes, take, out);
        at += count * pixelBytes;
      }
      skip = 0;
      x += take;
    }
  }
  if (info.rightToLeft) {
    for (unsigned a = 0, b = width - 1; a < b; ++a, --b) {
      std::swap_ranges(line + size_t{a} * outBytes, line + size_t{a + 1} * outBytes,
                       line + size_t{b} * outBytes);
    }
  }
  if (rows_.opaque_) {
    for (unsigned x = 0; x < width; ++x) line[4 * x + FI_RGBA_ALPHA] = 0xFF;
  }
  return true;
}

void TgaRowReader::DecodePixels(const uint8_t* stored, unsigned count, uint8_t* out) const {
  const TgaInfo& info = rows_.info_;
  const unsigned bpp = rows_.bpp_;
  const auto pixelBytes = static_cast<unsigned>(info.bytesPerPixel);
  if (bpp == 16) {
    // FreeImage has no attribute bit in its 5-5-5 words.
    for (unsigned i = 0; i < count; ++i, stored += 2, out += 2) {
      const auto value = static_cast<uint16_t>((stored[0] | (stored[1] << 8)) & 0x7FFF);
      std::memcpy(out, &value, 2);
    }
    return;
  }
  if (bpp == 8 || (!info.colorMapped && !info.grey && bpp == pixelBytes * 8)) {
    std::memcpy(out, stored, size_t{count} * pixelBytes);
    return;
  }
  const unsigned outBytes = bpp / 8;
  const RGBQUAD black{0, 0, 0, 0xFF};
  for (unsigned i = 0; i < count; ++i, stored += pixelBytes, out += outBytes) {
    RGBQUAD c{};
    if (info.colorMapped) {
      const auto index = static_cast<size_t>(stored[0] | (stored[1] << 8));
      c = index < rows_.map_.size() ? rows_.map_[index] : black;
    } else {  // grey with an attribute byte
      c = RGBQUAD{stored[0], stored[0], stored[0], stored[1]};
    }
    out[FI_RGBA_BLUE] = c.rgbBlue;
    out[FI_RGBA_GREEN] = c.rgbGreen;
    out[FI_RGBA_RED] = c.rgbRed;
    if (outBytes == 4) out[FI_RGBA_ALPHA] = c.rgbReserved;
  }
}

}  // namespace rondix
