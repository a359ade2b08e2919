/*
 * Encodes a TgaDescription into Targa bytes. The order is the 18-byte header, the ID, the colour
 * map, pixel data in the order the origin bits ask for (raw, RLE per row, or RLE across rows),
 * then an optional extension area and footer. WriteRunsTga streams a large RLE picture straight to
 * disk without building it in memory. The read side loads any picture through FreeImage into
 * top-row-first RGBA for comparison with MaxChannelDifference. ScratchFolder makes a unique
 * temporary folder and removes it afterwards.
 */
#include "support/tga_writer.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace rondix::fixture {
namespace {

// Little-endian: low byte first.
void Put16(std::vector<uint8_t>& out, unsigned value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// Overwrites four bytes already present at `at`, little-endian; it does not grow the vector.
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  for (unsigned i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A colour as 15/16/24/32-bit Targa bytes (B, G, R order).
void PutColour(std::vector<uint8_t>& out, Rgba c, int bits) {
  // Five bits per channel: r in bits 10-14, g in 5-9, b in 0-4, and bit 15 when a >= 128. Example:
  // {250, 10, 10, 255} gives 31<<10 | 1<<5 | 1 = 0x7C21, then 0xFC21 with the attribute bit.
  if (bits == 15 || bits == 16) {
    auto v = static_cast<unsigned>(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
    if (c.a >= 128) v |= 0x8000;
    Put16(out, v);
    return;
  }
  // Any depth other than 15 or 16 writes B, G, R, and only 32 bits adds alpha.
  out.push_back(c.b);
  out.push_back(c.g);
  out.push_back(c.r);
  if (bits == 32) out.push_back(c.a);
}

bool IsColorMapped(const TgaDescription& desc) {
  return desc.imageType == kTgaColorMapped || desc.imageType == kTgaRleColorMapped;
}
bool IsGrey(const TgaDescription& desc) {
  return desc.imageType == kTgaGrey || desc.imageType == kTgaRleGrey;
}
bool IsRle(const TgaDescription& desc) { return desc.imageType >= 9; }

// The stored bytes of the picture's pixel at visual index `i` (missing pixels are zeros).
std::vector<uint8_t> PixelBytes(const TgaDescription& desc, size_t i) {
  std::vector<uint8_t> out;
  if (IsColorMapped(desc)) {
    // A missing index becomes 0. A 16-bit index depth adds the high byte after the low one.
    const unsigned index = i < desc.indices.size() ? desc.indices[i] : 0;
    out.push_back(static_cast<uint8_t>(index & 0xFF));
    if (desc.pixelDepth == 16) out.push_back(static_cast<uint8_t>(index >> 8));
    return out;
  }
  // Grey stores r as the intensity and, at 16 bits, a as the second byte.
  const Rgba c = i < desc.pixels.size() ? desc.pixels[i] : Rgba{0, 0, 0, 0};
  if (IsGrey(desc)) {
    out.push_back(c.r);
    if (desc.pixelDepth == 16) out.push_back(c.a);
    return out;
  }
  PutColour(out, c, desc.pixelDepth);
  return out;
}

// Packets for a run of stored pixels: repeats of two or more become run packets.
void PutRle(std::vector<uint8_t>& out, const std::vector<std::vector<uint8_t>>& pixels) {
  // Packets hold at most 128 pixels, with count - 1 in the low seven bits. Example: A A A B C C
  // becomes run 0x82 A, raw 0x00 B, run 0x81 C.
  size_t i = 0;
  while (i < pixels.size()) {
    size_t run = 1;
    while (i + run < pixels.size() && run < 128 && pixels[i + run] == pixels[i]) ++run;
    if (run >= 2) {
      out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
      out.insert(out.end(), pixels[i].begin(), pixels[i].end());
      i += run;
      continue;
    }
    // A raw packet stops before a pixel that equals the one after it, so that pair can open a run
    // packet.
    size_t raw = 1;
    while (i + raw < pixels.size() && raw < 128 &&
           !(i + raw + 1 < pixels.size() && pixels[i + raw] == pixels[i + raw + 1])) {
      ++raw;
    }
    out.push_back(static_cast<uint8_t>(raw - 1));
    for (size_t k = 0; k < raw; ++k)
      out.insert(out.end(), pixels[i + k].begin(), pixels[i + k].end());
    i += raw;
  }
}

// Five bits to eight, rounding down: 31 gives 255, 1 gives 8, 16 gives 131.
uint8_t Expand5(unsigned v) { return static_cast<uint8_t>((v * 255) / 31); }

}  // namespace

std::vector<uint8_t> EncodeTga(const TgaDescription& desc) {
  std::vector<uint8_t> out;
  // A map is written only when colorMap has entries; colour map type 1 tells readers it is there.
  const bool hasMap = !desc.colorMap.empty();
  // The ID length byte is capped at 255, and the copy of the ID below uses this capped byte as its
  // length.
  out.push_back(static_cast<uint8_t>(std::min<size_t>(desc.id.size(), 255)));
  out.push_back(hasMap ? 1 : 0);
  out.push_back(desc.imageType);
  Put16(out, hasMap ? desc.colorMapFirst : 0);
  Put16(out, static_cast<unsigned>(desc.colorMap.size()));
  out.push_back(hasMap ? desc.colorMapEntryBits : 0);
  Put16(out, 0);  // x origin
  Put16(out, 0);  // y origin
  Put16(out, static_cast<unsigned>(desc.width));
  Put16(out, static_cast<unsigned>(desc.height));
  out.push_back(desc.pixelDepth);
  // Descriptor: attribute bits in bits 0-3, right-to-left in bit 4, top-to-bottom in bit 5.
  out.push_back(static_cast<uint8_t>((desc.attributeBits & 0x0F) | (desc.rightToLeft ? 0x10 : 0) |
                                     (desc.topToBottom ? 0x20 : 0)));
  out.insert(out.end(), desc.id.begin(), desc.id.begin() + out[0]);
  for (const Rgba& entry : desc.colorMap) PutColour(out, entry, desc.colorMapEntryBits);

  // Stored order: rows from the origin's side, pixels from its side.
  const int width = desc.width;
  const int height = desc.height;
  std::vector<std::vector<uint8_t>> row;
  std::vector<std::vector<uint8_t>> all;
  for (int fileRow = 0; fileRow < height; ++fileRow) {
    // Without topToBottom, file row 0 is the bottom row: with height 9, file row 0 takes visual
    // row 8.
    const int y = desc.topToBottom ? fileRow : height - 1 - fileRow;
    row.clear();
    for (int fileColumn = 0; fileColumn < width; ++fileColumn) {
      const int x = desc.rightToLeft ? width - 1 - fileColumn : fileColumn;
      row.push_back(PixelBytes(
          desc, static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)));
    }
    if (!IsRle(desc)) {
      for (const auto& pixel : row) out.insert(out.end(), pixel.begin(), pixel.end());
    } else if (desc.rleAcrossRows) {
      // Rows are collected so that one PutRle call can let packets run on into the next row; the
      // per-row branch starts fresh packets on each row.
      all.insert(all.end(), row.begin(), row.end());
    } else {
      PutRle(out, row);
    }
  }
  if (IsRle(desc) && desc.rleAcrossRows) PutRle(out, all);

  uint32_t extensionOffset = 0;
  if (desc.attributesType >= 0) {
    // The extension starts at the current end of the data, and the footer records this offset.
    extensionOffset = static_cast<uint32_t>(out.size());
    std::vector<uint8_t> extension(kTgaExtensionSize, 0);
    extension[0] = kTgaExtensionSize & 0xFF;
    extension[1] = kTgaExtensionSize >> 8;
    // Byte 486 points just past the extension area, where the postage stamp follows; bytes 0-1
    // hold the area's size, 495.
    if (!desc.postageStamp.empty()) Put32(extension, 486, extensionOffset + kTgaExtensionSize);
    extension[494] = static_cast<uint8_t>(desc.attributesType);
    out.insert(out.end(), extension.begin(), extension.end());
    out.insert(out.end(), desc.postageStamp.begin(), desc.postageStamp.end());
  }
  // The footer is the extension offset (0 when there is none), four zero bytes, then the 18-byte
  // signature with its final zero, 26 bytes in all.
  if (desc.footer || desc.attributesType >= 0) {
    const size_t at = out.size();
    out.resize(at + 8, 0);
    Put32(out, at, extensionOffset);
    const char signature[] = "TRUEVISION-XFILE.";
    out.insert(out.end(), signature, signature + sizeof signature);  // with the final zero
  }
  return out;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // The stream's state reflects a failed open as well as a failed write.
  return static_cast<bool>(file);
}

// The other fields keep their defaults, uncompressed 24-bit true colour, and the pixel's alpha
// stays 255.
TgaDescription OnePixel() {
  TgaDescription desc;
  desc.width = 1;
  desc.height = 1;
  desc.pixels = {{1, 2, 3}};
  return desc;
}

bool WriteTga(const std::string& path, const TgaDescription& desc) {
  return WriteFileBytes(path, EncodeTga(desc));
}

bool WriteRunsTga(const std::string& path, unsigned width, unsigned height,
                  Rgba (*colour)(unsigned run, unsigned y)) {
  // The header holds width and height in 16 bits, and zero is refused.
  if (width == 0 || width > 65535 || height == 0 || height > 65535) return false;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  // No ID and no map; RLE true colour, width and height little-endian at bytes 12-15, 24-bit,
  // descriptor 0 (bottom-left origin).
  const uint8_t header[tga_header::kSize] = {0,
                                             0,
                                             kTgaRleTrueColor,
                                             0,
                                             0,
                                             0,
                                             0,
                                             0,
                                             0,
                                             0,
                                             0,
                                             0,
                                             static_cast<uint8_t>(width),
                                             static_cast<uint8_t>(width >> 8),
                                             static_cast<uint8_t>(height),
                                             static_cast<uint8_t>(height >> 8),
                                             24,
                                             0};
  file.write(reinterpret_cast<const char*>(header), sizeof header);
  std::vector<uint8_t> row;
  for (unsigned stored = 0; stored < height; ++stored) {
    const unsigned y = height - 1 - stored;  // bottom row first
    row.clear();
    // Each run is one packet: four bytes whatever its length. Example: width 300 gives runs 0, 1
    // and 2 with counts 128, 128 and 44, and packet headers 0xFF, 0xFF and 0xAB.
    for (unsigned x = 0, run = 0; x < width; x += 128, ++run) {
      const unsigned count = std::min(128u, width - x);
      const Rgba c = colour(run, y);
      row.insert(row.end(), {static_cast<uint8_t>(0x80 | (count - 1)), c.b, c.g, c.r});
    }
    file.write(reinterpret_cast<const char*>(row.data()), static_cast<std::streamsize>(row.size()));
  }
  return static_cast<bool>(file);
}

// Example: r = 250 stores 31 and reads back 255; r = 10 stores 1 and reads back 8.
Rgba Quantize555(Rgba c) {
  return Rgba{Expand5(c.r >> 3), Expand5(c.g >> 3), Expand5(c.b >> 3), c.a};
}

RgbaImage BitmapToRgba(FIBITMAP* image) {
  RgbaImage result;
  // The conversion makes a new bitmap that is freed below; the caller's bitmap is left alone.
  if (!image || FreeImage_GetImageType(image) != FIT_BITMAP) return result;
  FIBITMAP* rgba = FreeImage_ConvertTo32Bits(image);
  if (!rgba) return result;
  result.width = FreeImage_GetWidth(rgba);
  result.height = FreeImage_GetHeight(rgba);
  result.pixels.resize(size_t{result.width} * result.height);
  for (unsigned y = 0; y < result.height; ++y) {
    // FreeImage numbers scan lines from the bottom, so visual row y is scan line height - 1 - y.
    const BYTE* line = FreeImage_GetScanLine(rgba, static_cast<int>(result.height - 1 - y));
    for (unsigned x = 0; x < result.width; ++x) {
      // The FI_RGBA_* constants give each channel's byte position, which follows the platform's
      // byte order.
      const BYTE* p = line + 4 * x;
      result.pixels[size_t{y} * result.width + x] =
          Rgba{p[FI_RGBA_RED], p[FI_RGBA_GREEN], p[FI_RGBA_BLUE], p[FI_RGBA_ALPHA]};
    }
  }
  FreeImage_Unload(rgba);
  return result;
}

RgbaImage ReadRgba(const std::string& path) {
  // Content is tried first; the file name is the fallback for formats without a reliable
  // signature, such as Targa.
  FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
  if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(path.c_str());
  if (format == FIF_UNKNOWN) return RgbaImage{};
  FIBITMAP* image = FreeImage_Load(format, path.c_str(), 0);
  RgbaImage result = BitmapToRgba(image);
  if (image) FreeImage_Unload(image);
  return result;
}

int MaxChannelDifference(const RgbaImage& a, const RgbaImage& b) {
  // Two empty pictures compare as 0.
  if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) return -1;
  int most = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    const Rgba& p = a.pixels[i];
    const Rgba& q = b.pixels[i];
    // The uint8_t channels are promoted to int, so the difference may go negative before abs.
    most = std::max(
        {most, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
  }
  return most;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ScratchFolder::ScratchFolder(const std::string& base) {
  const char* tmp = std::getenv("TMPDIR");
  // A given base wins, then a non-empty TMPDIR, then /tmp.
  const std::string folder = !base.empty() ? base : tmp && *tmp ? tmp : "/tmp";
  std::string pattern = folder + "/rondix-test-XXXXXX";
  // mkdtemp fills in the X's and creates the folder. On failure path_ stays empty, which the
  // destructor skips.
  if (mkdtemp(pattern.data())) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

}  // namespace rondix::fixture
