#include "tga/tga_probe.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

#include "platform/regular_file.h"
#include "tga/tga_rle.h"

namespace rondix {
namespace {

constexpr uint64_t kHeaderSize = 18;
constexpr uint64_t kFooterSize = 26;
constexpr uint64_t kExtensionSize = 495;
constexpr uint64_t kAttributesTypeAt = 494;           // within the extension area
constexpr uint64_t kPostageStampOffsetAt = 486;       // within the extension area
constexpr char kSignature[18] = "TRUEVISION-XFILE.";  // with its terminating zero: 18 bytes

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool ReadAt(std::FILE* file, uint64_t offset, void* out, size_t size) {
  if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
  return std::fread(out, 1, size, file) == size;
}

void UseOwnReader(TgaInfo& info, const char* reason) {
  if (info.decoder == TgaDecoder::Own) return;  // the first reason is enough
  info.decoder = TgaDecoder::Own;
  info.ownReason = reason;
}

// The image types we read, each with the pixel depths it allows; type 0 (no image) and
// the rest are refused before this table is asked.
struct ImageTypeRow {
  uint8_t type;
  bool colorMapped;
  bool grey;
  bool rle;
  TgaRefusal badDepth;            // the refusal of a depth not listed
  std::array<uint8_t, 4> depths;  // 0: unused slot
};

constexpr ImageTypeRow kImageTypes[] = {
    {1, true, false, false, TgaRefusal::ColorMapIndexDepth, {8, 16}},
    {2, false, false, false, TgaRefusal::TrueColourDepth, {15, 16, 24, 32}},
    {3, false, true, false, TgaRefusal::GreyscaleDepth, {8, 16}},
    {9, true, false, true, TgaRefusal::ColorMapIndexDepth, {8, 16}},
    {10, false, false, true, TgaRefusal::TrueColourDepth, {15, 16, 24, 32}},
    {11, false, true, true, TgaRefusal::GreyscaleDepth, {8, 16}},
};

// Colour map entry sizes a colour-mapped image may use.
constexpr std::array<uint8_t, 4> kColorMapEntryBits = {15, 16, 24, 32};

// What the extension area's attributes type says, by its value; later values say nothing.
constexpr TgaAlpha kAttributesTypeAlpha[] = {
    TgaAlpha::Ignore,         // 0: no alpha data
    TgaAlpha::Ignore,         // 1: undefined data, may be ignored
    TgaAlpha::Ignore,         // 2: undefined data, should be kept (but it is still not alpha)
    TgaAlpha::Straight,       // 3
    TgaAlpha::Premultiplied,  // 4
};

template <size_t N>
constexpr bool Holds(const std::array<uint8_t, N>& values, int value) {
  return value != 0 && std::find(values.begin(), values.end(), value) != values.end();
}

const ImageTypeRow* FindImageType(uint8_t type) {
  for (const ImageTypeRow& row : kImageTypes) {
    if (row.type == type) return &row;
  }
  return nullptr;
}

// The inspection's state as it walks the file's sections in order.
struct Walk {
  std::FILE* file;
  uint64_t maxPixels;
  TgaInfo info;
  uint64_t pixels = 0;
  uint64_t mapBytes = 0;   // colour map bytes stored, needed or not
  uint64_t dataLimit = 0;  // where the pixel data must end: the footer, else the file's end
};

bool Refuse(Walk& walk, TgaRefusal refusal, std::string value = {}) {
  walk.info.ok = false;
  walk.info.refusal = refusal;
  walk.info.refusalValue = std::move(value);
  return false;
}

bool Refuse(Walk& walk, TgaRefusal refusal, int value) {
  return Refuse(walk, refusal, std::to_string(value));
}

// Each section reads and checks its part of the file and returns false once the file has
// been refused (info.refusal says why).
using Section = bool (*)(Walk&);

bool Header(Walk& walk) {
  TgaInfo& info = walk.info;
  struct stat st {};
  if (fstat(fileno(walk.file), &st) != 0 || !S_ISREG(st.st_mode)) {
    return Refuse(walk, TgaRefusal::NotRegularFile);
  }
  info.fileLength = static_cast<uint64_t>(st.st_size);
  if (info.fileLength == 0) return Refuse(walk, TgaRefusal::EmptyFile);
  if (info.fileLength < kHeaderSize) return Refuse(walk, TgaRefusal::ShorterThanHeader);

  uint8_t header[kHeaderSize];
  if (!ReadAt(walk.file, 0, header, sizeof header)) {
    return Refuse(walk, TgaRefusal::CannotReadHeader);
  }
  info.idLength = header[0];
  info.colorMapType = header[1];
  info.imageType = header[2];
  info.colorMapFirst = Le16(header + 3);
  info.colorMapLength = Le16(header + 5);
  info.colorMapEntryBits = header[7];
  info.width = Le16(header + 12);
  info.height = Le16(header + 14);
  info.pixelDepth = header[16];
  info.descriptor = header[17];
  info.attributeBits = info.descriptor & 0x0F;
  info.rightToLeft = (info.descriptor & 0x10) != 0;
  info.topToBottom = (info.descriptor & 0x20) != 0;
  return true;
}

bool ImageType(Walk& walk) {
  TgaInfo& info = walk.info;
  if (info.colorMapType > 1) return Refuse(walk, TgaRefusal::UnknownColorMapType);
  if (info.imageType == 0) return Refuse(walk, TgaRefusal::NoImageData);
  const ImageTypeRow* row = FindImageType(info.imageType);
  if (row == nullptr) return Refuse(walk, TgaRefusal::UnsupportedImageType, info.imageType);
  info.colorMapped = row->colorMapped;
  info.grey = row->grey;
  info.rle = row->rle;
  if (info.width == 0 || info.height == 0) return Refuse(walk, TgaRefusal::EmptyImage);
  walk.pixels = uint64_t{info.width} * info.height;
  if (walk.pixels > walk.maxPixels) return Refuse(walk, TgaRefusal::OverPixelLimit);
  if (!Holds(row->depths, info.pixelDepth)) return Refuse(walk, row->badDepth, info.pixelDepth);
  info.bytesPerPixel = (info.pixelDepth + 7) / 8;
  return true;
}

// The ID field needs no check of its own: the colour map and pixel data that follow it are
// checked against the file's length.
bool IdField(Walk& walk) {
  walk.info.colorMapOffset = kHeaderSize + walk.info.idLength;
  return true;
}

// Colour-mapped images need a map in a format we can read; other images may carry one,
// which is skipped.
bool ColorMap(Walk& walk) {
  TgaInfo& info = walk.info;
  if (info.colorMapType == 1) {
    const int bits = info.colorMapEntryBits;
    if ((info.colorMapped && !Holds(kColorMapEntryBits, bits)) || bits > 32) {
      return Refuse(walk, TgaRefusal::ColorMapEntrySize, bits);
    }
    if (info.colorMapped && info.colorMapLength == 0) {
      return Refuse(walk, TgaRefusal::EmptyColorMap);
    }
    info.colorMapEntryBytes = (bits + 7) / 8;
    walk.mapBytes = uint64_t{info.colorMapLength} * static_cast<uint64_t>(info.colorMapEntryBytes);
  } else if (info.colorMapped) {
    return Refuse(walk, TgaRefusal::ColorMappedWithoutMap);
  }
  info.pixelDataOffset = info.colorMapOffset + walk.mapBytes;
  return true;
}

// The TGA 2.0 footer: its signature at the very end, and the extension area's offset.
bool Footer(Walk& walk) {
  TgaInfo& info = walk.info;
  walk.dataLimit = info.fileLength;
  if (info.fileLength == kHeaderSize) return true;
  uint8_t signature[sizeof kSignature];
  if (!ReadAt(walk.file, info.fileLength - sizeof signature, signature, sizeof signature)) {
    return Refuse(walk, TgaRefusal::CannotReadFooter);
  }
  if (std::memcmp(signature, kSignature, sizeof signature) != 0) return true;
  if (info.fileLength < kHeaderSize + kFooterSize)
    return Refuse(walk, TgaRefusal::FooterOverlapsHeader);
  walk.dataLimit = info.fileLength - kFooterSize;
  uint8_t offsets[8];
  if (!ReadAt(walk.file, walk.dataLimit, offsets, sizeof offsets)) {
    return Refuse(walk, TgaRefusal::CannotReadFooter);
  }
  info.hasFooter = true;
  info.extensionOffset = Le32(offsets);
  return true;
}

// FreeImage loads the postage stamp wherever its offset points, trusting its width and
// height; a stamp outside the data, or whose pixels run past it, would be read out of
// bounds (one whose size lies in the footer made it ask for 2^64 - 1 bytes).
bool PostageStamp(Walk& walk, uint64_t stampAt) {
  TgaInfo& info = walk.info;
  if (stampAt == 0) return true;
  if (stampAt >= walk.dataLimit || walk.dataLimit - stampAt < 2) {
    return Refuse(walk, TgaRefusal::PostageStampOutside);
  }
  uint8_t size[2];
  if (!ReadAt(walk.file, stampAt, size, sizeof size)) {
    return Refuse(walk, TgaRefusal::CannotReadPostageStamp);
  }
  if (size[0] == 0 || size[1] == 0) return true;
  const uint64_t stampBytes = uint64_t{size[1]} * ((uint64_t{size[0]} * info.pixelDepth) / 8);
  if (stampBytes > walk.dataLimit - stampAt - 2) {
    return Refuse(walk, TgaRefusal::PostageStampRunsPast);
  }
  // FreeImage has no 15-bit bitmaps: it would copy 15-bit rows into 8-bit ones.
  if (info.pixelDepth == 15) UseOwnReader(info, "15-bit image with a postage stamp");
  return true;
}

bool ExtensionArea(Walk& walk) {
  TgaInfo& info = walk.info;
  if (info.extensionOffset == 0) return true;
  // Whoever reads the extension area reads all of it, so it has to be there.
  if (info.extensionOffset < kHeaderSize ||
      info.extensionOffset + kExtensionSize > walk.dataLimit) {
    return Refuse(walk, TgaRefusal::ExtensionAreaOutside);
  }
  uint8_t extension[kExtensionSize];
  if (!ReadAt(walk.file, info.extensionOffset, extension, sizeof extension)) {
    return Refuse(walk, TgaRefusal::CannotReadExtensionArea);
  }
  if (Le16(extension) >= kExtensionSize) info.attributesType = extension[kAttributesTypeAt];
  return PostageStamp(walk, Le32(extension + kPostageStampOffsetAt));
}

// Walks the RLE packets up to the last pixel; sets where they end.
bool RlePackets(Walk& walk) {
  TgaInfo& info = walk.info;
  const auto bpp = static_cast<uint64_t>(info.bytesPerPixel);
  RlePacketCursor packets(fileno(walk.file), info.pixelDataOffset, walk.dataLimit, walk.pixels,
                          bpp);
  // A packet that overshoots the image makes FreeImage write past its rows.
  const TgaRefusal refusal = packets.Walk([](const RlePacket&) {});
  if (refusal != TgaRefusal::None) return Refuse(walk, refusal);
  info.pixelDataEnd = packets.end();
  // FreeImage reads RLE data through a cache of (rest of file / height) bytes and assumes
  // a pixel fits in it; very dense data breaks that.
  if ((info.fileLength - info.pixelDataOffset) / info.height < bpp) {
    UseOwnReader(info, "RLE data too dense for FreeImage");
  }
  return true;
}

bool PixelData(Walk& walk) {
  TgaInfo& info = walk.info;
  if (info.pixelDataOffset > walk.dataLimit) {
    return Refuse(walk, TgaRefusal::ColorMapPastEnd);
  }
  if (info.rle) return RlePackets(walk);
  const uint64_t bytes = walk.pixels * static_cast<uint64_t>(info.bytesPerPixel);
  if (bytes > walk.dataLimit - info.pixelDataOffset) {
    return Refuse(walk, TgaRefusal::PixelDataTruncated);
  }
  info.pixelDataEnd = info.pixelDataOffset + bytes;
  return true;
}

// Valid variants FreeImage refuses or misreads go to our own reader.
bool Decoder(Walk& walk) {
  TgaInfo& info = walk.info;
  const int depth = info.pixelDepth;
  if (info.grey && depth == 16) UseOwnReader(info, "16-bit greyscale with an attribute byte");
  if (info.colorMapped && depth == 16) UseOwnReader(info, "16-bit colour map indices");
  if (info.colorMapped && info.colorMapEntryBits == 15) {
    UseOwnReader(info, "15-bit colour map entries");
  }
  if (info.colorMapped && info.colorMapFirst > 0) {
    UseOwnReader(info, "colour map not starting at entry 0");
  }
  if (!info.colorMapped && walk.mapBytes > 0 && depth != 15 && depth != 16) {
    // FreeImage skips the map only for 15/16-bit pixels; elsewhere it reads the map as
    // pixels (24/32-bit) or as the palette (greyscale).
    UseOwnReader(info, "colour map in a true-colour or greyscale image");
  }
  return true;
}

bool Alpha(Walk& walk) {
  TgaInfo& info = walk.info;
  const int type = info.attributesType;
  const bool hasVerdict = type >= 0 && type < static_cast<int>(std::size(kAttributesTypeAlpha));
  const TgaAlpha verdict =
      hasVerdict ? kAttributesTypeAlpha[static_cast<size_t>(type)] : TgaAlpha::None;
  const int depth = info.pixelDepth;
  const bool alphaBytes =
      (!info.colorMapped && !info.grey && depth == 32) || (info.grey && depth == 16);
  if (alphaBytes) {
    info.alpha = hasVerdict                ? verdict
                 : info.attributeBits == 0 ? TgaAlpha::Undeclared
                                           : TgaAlpha::Straight;
  } else if (info.colorMapped && info.colorMapEntryBits == 32) {
    // The descriptor describes pixels, not map entries: a 32-bit map carries alpha unless the
    // extension area says otherwise.
    info.alpha = hasVerdict ? verdict : TgaAlpha::Straight;
  }
  return true;
}

// In file order, except that the pixel data's room is known only once the footer has
// been read; the last two only decide how a passed file is decoded.
constexpr Section kSections[] = {
    Header, ImageType, IdField, ColorMap, Footer, ExtensionArea, PixelData, Decoder, Alpha,
};

}  // namespace

TgaInfo InspectTarga(const std::string& path, uint64_t maxPixels) {
  FileRefusal refusal;
  std::FILE* file = OpenRegularFile(path, &refusal);
  if (!file) {
    TgaInfo refused;
    refused.refusal = TgaRefusal::CannotOpen;
    refused.refusalValue = FileRefusalText(refusal);
    return refused;
  }
  TgaInfo info = InspectTarga(file, maxPixels);
  std::fclose(file);
  return info;
}

TgaInfo InspectTarga(std::FILE* file, uint64_t maxPixels) {
  Walk walk{file, maxPixels, {}};
  for (Section section : kSections) {
    if (!section(walk)) return walk.info;
  }
  walk.info.ok = true;
  return walk.info;
}

}  // namespace rondix
