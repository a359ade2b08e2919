/*
 * Tests the PNG writer against FreeImage's own PNG output on a table of generated bitmaps:
 * palette, grey, RGB, RGBA and 16-bit-per-channel layouts. Each bitmap is written by both at every
 * compression level, plain and interlaced. The two files must share every chunk but the picture
 * data, must decode with libpng to the same stored rows, and ours may be at most 3% larger.
 * Further tests check that sizes fall as the level rises, that the best level beats FreeImage's
 * and our default, that one or two threads give the same bytes, and that unsupported bitmaps and
 * failing sinks return false.
 */
#include "png/png_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "image/bitmap_test_util.h"
#include "png/libpng_idat.h"
#include "png/png_rows.h"

namespace rondix {
namespace {

// ---- Pictures of every kind the pipeline hands over ----

// Smooth ramps with a little noise, so every row filter has something to do.
BYTE Texture(unsigned x, unsigned y, unsigned channel) {
  // With a 32-bit unsigned the product wraps and the shift keeps its top 4 bits, so noise is
  // 0..15.
  const unsigned noise = (x * 7919u + y * 104729u + channel * 31u) * 2654435761u >> 28;
  // Channel 0 climbs 3 per column and 5 per row, channel 2 the reverse, and the sum is halved. For
  // x=10, y=4, channel 0 this gives (30+20)/2 = 25 plus noise. Larger sums wrap modulo 256 in the
  // cast, which repeats the ramps.
  return static_cast<BYTE>((x * (3 + channel) + y * (5 - channel)) / 2 + noise);
}

FIBITMAP* Rgb24(unsigned width, unsigned height) {
  FIBITMAP* image = FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 24);
  for (unsigned y = 0; y < height; ++y) {
    BYTE* line = FreeImage_GetScanLine(image, static_cast<int>(y));
    for (unsigned x = 0; x < width; ++x) {
      // The FI_RGBA_* offsets put each channel at the byte position FreeImage reads it from,
      // whatever its channel order.
      line[3 * x + FI_RGBA_RED] = Texture(x, y, 0);
      line[3 * x + FI_RGBA_GREEN] = Texture(x, y, 1);
      line[3 * x + FI_RGBA_BLUE] = Texture(x, y, 2);
    }
  }
  return image;
}

FIBITMAP* Rgba32(unsigned width, unsigned height, bool opaque) {
  // The 24-bit source lives only for this call; the returned 32-bit copy is a new bitmap whose
  // alpha is then overwritten.
  const Bitmap rgb(Rgb24(width, height));
  FIBITMAP* image = FreeImage_ConvertTo32Bits(rgb.get());
  for (unsigned y = 0; y < height; ++y) {
    BYTE* line = FreeImage_GetScanLine(image, static_cast<int>(y));
    for (unsigned x = 0; x < width; ++x) {
      // The non-opaque alpha ramps from 0 on the left. At width 37 the last column gets 36*255/37
      // = 248, so no pixel is fully opaque.
      line[4 * x + FI_RGBA_ALPHA] = opaque ? 0xFF : static_cast<BYTE>(x * 255 / width);
    }
  }
  return image;
}

FIBITMAP* Rgb48(unsigned width, unsigned height) {
  FIBITMAP* image =
      FreeImage_AllocateT(FIT_RGB16, static_cast<int>(width), static_cast<int>(height));
  for (unsigned y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(image, static_cast<int>(y)));
    for (unsigned x = 0; x < width; ++x) {
      // The low byte comes from Texture with x and y swapped, so the two bytes of a sample differ
      // and their order matters in the comparison.
      line[x].red = static_cast<WORD>(Texture(x, y, 0) << 8 | Texture(y, x, 1));
      line[x].green = static_cast<WORD>(Texture(x, y, 1) << 8 | Texture(y, x, 2));
      line[x].blue = static_cast<WORD>(Texture(x, y, 2) << 8 | Texture(y, x, 0));
    }
  }
  return image;
}

// A palette bitmap of `bpp` bits whose palette entry i is colours(i); indices from Texture.
template <typename Colour>
FIBITMAP* Indexed(unsigned width, unsigned height, unsigned bpp, Colour colours) {
  FIBITMAP* image =
      FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), static_cast<int>(bpp));
  RGBQUAD* palette = FreeImage_GetPalette(image);
  // All 1<<bpp entries (2, 16 or 256) are set, so every index the pixels can take has a colour.
  for (unsigned i = 0; i < (1u << bpp); ++i) palette[i] = colours(i);
  for (unsigned y = 0; y < height; ++y) {
    for (unsigned x = 0; x < width; ++x) {
      // Keeps the top bpp bits of the texture byte: at bpp 4 a value of 200 gives index 12.
      BYTE index = static_cast<BYTE>(Texture(x, y, 0) >> (8 - bpp));
      FreeImage_SetPixelIndex(image, x, y, &index);
    }
  }
  return image;
}

RGBQUAD Grey(unsigned level) { return testing::Rgb(BYTE(level), BYTE(level), BYTE(level)); }

FIBITMAP* GreyRamp(unsigned width, unsigned height, unsigned bpp, bool fromWhite) {
  // top is the largest index: 1, 15 or 255.
  const unsigned top = (1u << bpp) - 1;
  const unsigned scale = bpp == 1 ? 255 : 1;  // 1 bit: black and white; else levels 0..top
  // fromWhite reverses the palette, so index 0 is the brightest grey. At 4 bits the levels stay
  // 0..15 rather than spreading over 0..255.
  return Indexed(width, height, bpp,
                 [&](unsigned i) { return Grey((fromWhite ? top - i : i) * scale); });
}

FIBITMAP* Colours(unsigned width, unsigned height, unsigned bpp) {
  return Indexed(width, height, bpp, [](unsigned i) {
    // The products wrap in BYTE: at 8 bits, entry 7 has red 259 mod 256 = 3.
    return testing::Rgb(BYTE(i * 37), BYTE(255 - i), BYTE(i * 91));
  });
}

FIBITMAP* WithAlphaTable(FIBITMAP* image, int count) {
  BYTE table[256];
  // Entries fall by 5 from 255 and wrap once i*5 passes 255: i=52 gives -5, stored as 251. Only
  // the first count entries are handed to the bitmap.
  for (int i = 0; i < 256; ++i) table[i] = static_cast<BYTE>(255 - i * 5);
  FreeImage_SetTransparencyTable(image, table, count);
  return image;
}

// What ConvertForOutput makes of a 24-bit picture.
FIBITMAP* Converted(FIBITMAP* rgb, FIBITMAP* (*convert)(FIBITMAP*)) {
  // The source is held in a Bitmap for the call, so only convert's result reaches the caller.
  const Bitmap owned(rgb);
  return convert(owned.get());
}
FIBITMAP* Dithered(FIBITMAP* image) { return FreeImage_Dither(image, FID_FS); }
FIBITMAP* Quantised(FIBITMAP* image) {
  // Wu quantisation to at most 256 colours, with no reserved palette entries.
  return FreeImage_ColorQuantizeEx(image, FIQ_WUQUANT, 256, 0, nullptr);
}

struct Kind {
  const char* name;
  FIBITMAP* (*make)();
};

constexpr unsigned kW = 37, kH = 29;  // odd sizes: partial bytes and partial Adam7 blocks

// Each maker builds a fresh bitmap on every call, so each test owns its own copy.
const Kind kKinds[] = {
    {"1-bit dithered", [] { return Converted(Rgb24(kW, kH), Dithered); }},
    {"1-bit white is 0", [] { return GreyRamp(kW, kH, 1, true); }},
    {"1-bit palette with alpha", [] { return WithAlphaTable(Colours(kW, kH, 1), 2); }},
    {"4-bit converted", [] { return Converted(Rgb24(kW, kH), FreeImage_ConvertTo4Bits); }},
    {"4-bit grey", [] { return GreyRamp(kW, kH, 4, false); }},
    {"4-bit palette with alpha", [] { return WithAlphaTable(Colours(kW, kH, 4), 5); }},
    {"8-bit quantised", [] { return Converted(Rgb24(kW, kH), Quantised); }},
    {"8-bit palette, 256 alphas", [] { return WithAlphaTable(Colours(kW, kH, 8), 256); }},
    {"8-bit grey", [] { return GreyRamp(kW, kH, 8, false); }},
    {"8-bit grey from white", [] { return GreyRamp(kW, kH, 8, true); }},
    {"8-bit grey with alpha", [] { return WithAlphaTable(GreyRamp(kW, kH, 8, false), 7); }},
    {"8-bit grey, comment",
     [] {
       FIBITMAP* image = GreyRamp(kW, kH, 8, false);
       FreeImage_SetMetadataKeyValue(FIMD_COMMENTS, image, "Comment", "made by a test");
       return image;
     }},
    {"24-bit", [] { return Rgb24(kW, kH); }},
    {"24-bit, background, no resolution",
     [] {
       FIBITMAP* image = Rgb24(kW, kH);
       RGBQUAD background = testing::Rgb(10, 20, 30);
       FreeImage_SetBackgroundColor(image, &background);
       // Zero horizontal dots per metre stands for no resolution; whether a resolution chunk is
       // written is then compared with FreeImage's through OtherChunks.
       FreeImage_SetDotsPerMeterX(image, 0);
       return image;
     }},
    {"24-bit, 1x1", [] { return Rgb24(1, 1); }},
    {"4-bit, 3x2", [] { return Converted(Rgb24(3, 2), FreeImage_ConvertTo4Bits); }},
    {"32-bit with alpha", [] { return Rgba32(kW, kH, false); }},
    {"32-bit opaque", [] { return Rgba32(kW, kH, true); }},
    {"48-bit", [] { return Rgb48(kW, kH); }},
    // Several stored blocks, and a sample instead of the whole picture for the filter choice.
    {"32-bit, 420x330", [] { return Rgba32(420, 330, false); }},
    {"8-bit quantised, 420x330", [] { return Converted(Rgb24(420, 330), Quantised); }},
    // Rows longer than a stored block.
    {"24-bit, 22000x3", [] { return Rgb24(22000, 3); }},
};

// FreeImage's PNG_Z_DEFAULT_COMPRESSION; png.h takes that name for its own -1.
constexpr int32_t kZlib6 = 0x0006;

// The trailing 0 sets no level bits, as a call with plain default flags does.
constexpr int32_t kFlags[] = {PNG_Z_NO_COMPRESSION, PNG_Z_BEST_SPEED, kZlib6,
                              PNG_Z_BEST_COMPRESSION, 0};

// ---- Reading PNG files back ----

class StringSink final : public ByteSink {
 public:
  // Keeps every byte in order and never fails, so the tests can parse the whole file.
  bool Write(const void* data, size_t size) override {
    bytes.append(static_cast<const char*>(data), size);
    return true;
  }
  std::string bytes;
};

// Accepts `room` bytes, then fails like a full disk.
class FullSink final : public ByteSink {
 public:
  explicit FullSink(size_t room) : room_(room) {}
  // A write that does not fit fails whole, even when part of it would fit; room is spent only by
  // writes that succeed.
  bool Write(const void*, size_t size) override {
    if (size > room_) return false;
    room_ -= size;
    return true;
  }

 private:
  size_t room_;
};

std::string FreeImagePng(FIBITMAP* image, int32_t flags) {
  FIMEMORY* memory = FreeImage_OpenMemory();
  std::string bytes;
  // On failure the result stays empty, which the callers assert against.
  if (FreeImage_SaveToMemory(FIF_PNG, image, memory, flags)) {
    BYTE* data = nullptr;
    DWORD size = 0;
    // The pointer is into the memory stream's own buffer, so the bytes are copied before the
    // stream is closed.
    FreeImage_AcquireMemory(memory, &data, &size);
    bytes.assign(reinterpret_cast<const char*>(data), size);
  }
  FreeImage_CloseMemory(memory);
  return bytes;
}

struct Chunk {
  std::string type;
  std::string data;
  // Compares type and data, so EXPECT_EQ on two vectors checks the order, the types and the
  // contents of every chunk.
  bool operator==(const Chunk&) const = default;
};

// Every chunk but the picture data, in file order.
std::vector<Chunk> OtherChunks(const std::string& png) {
  std::vector<Chunk> chunks;
  // Skips the 8-byte signature. Each chunk is a 4-byte big-endian length, a 4-byte type, the data
  // and a 4-byte CRC, hence the 12: after a 13-byte IHDR the next chunk starts at 8+12+13 = 33.
  // The CRC is not kept, so only DecodePng checks it.
  for (size_t at = 8; at + 12 <= png.size();) {
    const auto* p = reinterpret_cast<const uint8_t*>(png.data() + at);
    const size_t length =
        size_t{p[0]} << 24 | size_t{p[1]} << 16 | size_t{p[2]} << 8 | size_t{p[3]};
    Chunk chunk{png.substr(at + 4, 4), png.substr(at + 8, length)};
    if (chunk.type != "IDAT") chunks.push_back(chunk);
    at += 12 + length;
  }
  return chunks;
}

struct Decoded {
  bool ok = false;
  std::vector<std::vector<uint8_t>> rows;  // as stored: no transformations
};

struct MemoryRead {
  const std::string* bytes;
  size_t at;
};

// Full decode with libpng, which checks every CRC and the zlib checksum.
Decoded DecodePng(const std::string& png) {
  Decoded out;
  png_structp read = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(read);
  MemoryRead source{&png, 0};
  // libpng reports errors by longjmp back to this point, including the read callback's error past
  // the end of the string; the decode then returns with ok false.
  if (setjmp(png_jmpbuf(read)) != 0) {
    png_destroy_read_struct(&read, &info, nullptr);
    out.ok = false;
    return out;
  }
  // Feeds libpng from the string and advances at. Asking for bytes beyond the end raises a libpng
  // error.
  png_set_read_fn(read, &source, [](png_structp p, png_bytep data, size_t size) {
    auto* from = static_cast<MemoryRead*>(png_get_io_ptr(p));
    if (from->at + size > from->bytes->size()) png_error(p, "past the end");
    std::memcpy(data, from->bytes->data() + from->at, size);
    from->at += size;
  });
  png_read_info(read, info);
  // Lets png_read_image undo Adam7, so interlaced and plain files give the same full rows and can
  // be compared directly.
  png_set_interlace_handling(read);
  png_read_update_info(read, info);
  const unsigned height = png_get_image_height(read, info);
  const size_t rowBytes = png_get_rowbytes(read, info);
  const unsigned bits = png_get_bit_depth(read, info) * png_get_channels(read, info);
  const size_t usedBits = size_t{png_get_image_width(read, info)} * bits;
  out.rows.assign(height, std::vector<uint8_t>(rowBytes, 0));
  std::vector<png_bytep> pointers;
  for (auto& row : out.rows) pointers.push_back(row.data());
  png_read_image(read, pointers.data());
  png_read_end(read, nullptr);
  png_destroy_read_struct(&read, &info, nullptr);
  // Bits after the last pixel of a row carry nothing.
  if (usedBits % 8 != 0) {
    // Keeps only the used high bits of the last byte. 37 pixels of 1 bit use 5 bits of it, and
    // 0xFF00 >> 5 is 0x7F8, which is 0xF8 as a byte.
    for (auto& row : out.rows) row.back() &= static_cast<uint8_t>(0xFF00 >> (usedBits % 8));
  }
  out.ok = true;
  return out;
}

// A shell that cannot find the command exits with 127, which std::system returns as the wait
// status 127 * 256; any other result counts as installed.
bool PngcheckInstalled() { return std::system("pngcheck -h >/dev/null 2>&1") != 127 * 256; }

// ---- Tests ----

TEST(PngWriter, WritesWhatFreeImageWritesForEveryKindAndLevel) {
  // The process id keeps this folder apart from other runs of the test going on at the same time.
  const std::string folder = ::testing::TempDir() + "png_writer_" + std::to_string(getpid());
  std::filesystem::create_directories(folder);
  std::string written;  // file names for pngcheck
  int n = 0;
  for (const Kind& kind : kKinds) {
    Bitmap image(kind.make());
    ASSERT_NE(image, nullptr) << kind.name;
    for (const int32_t level : kFlags) {
      for (const int32_t interlace : {0, PNG_INTERLACED}) {
        const int32_t flags = level | interlace;
        SCOPED_TRACE(std::string(kind.name) + ", flags 0x" + [&] {
          char hex[8];
          std::snprintf(hex, sizeof hex, "%x", flags);
          return std::string(hex);
        }());
        const std::string expected = FreeImagePng(image.get(), flags);
        ASSERT_FALSE(expected.empty());
        StringSink sink;
        ASSERT_TRUE(WritePng(image.get(), flags, sink, 1));

        // Every chunk but the picture data must match byte for byte.
        EXPECT_EQ(OtherChunks(sink.bytes), OtherChunks(expected));  // header, palette, ...
        const Decoded ours = DecodePng(sink.bytes);
        const Decoded theirs = DecodePng(expected);
        ASSERT_TRUE(ours.ok);
        ASSERT_TRUE(theirs.ok);
        // Compares the decoded stored rows, since only the compressed data may differ between the
        // two files.
        EXPECT_TRUE(ours.rows == theirs.rows);
        // Ours may be at most 3% larger: a 1000-byte FreeImage file allows 1030.
        EXPECT_LE(sink.bytes.size(), expected.size() * 103 / 100)
            << "FreeImage: " << expected.size();

        const std::string path = folder + "/" + std::to_string(n++) + ".png";
        // The files are kept until the end so pngcheck can check them all in one call.
        std::ofstream(path, std::ios::binary) << sink.bytes;
        written += " " + path;
      }
    }
  }
  if (!PngcheckInstalled()) {
    std::printf("pngcheck is not installed: the written files were only read back by libpng\n");
  } else {
    // With -q, pngcheck prints only problems; exit status 0 means every file passed.
    EXPECT_EQ(std::system(("pngcheck -q" + written).c_str()), 0);
  }
  std::filesystem::remove_all(folder);
}

TEST(PngWriter, LevelsTradeTimeForSize) {
  Bitmap image(Rgb24(300, 200));
  size_t sizes[4] = {};
  const int32_t levels[4] = {PNG_Z_NO_COMPRESSION, PNG_Z_BEST_SPEED, kZlib6,
                             PNG_Z_BEST_COMPRESSION};
  for (int i = 0; i < 4; ++i) {
    StringSink sink;
    ASSERT_TRUE(WritePng(image.get(), levels[i], sink, 1));
    sizes[i] = sink.bytes.size();
  }
  // The stored file must exceed the 180000 raw pixel bytes, because filter-type bytes, block
  // headers and chunks come on top.
  EXPECT_GT(sizes[0], size_t{300 * 200 * 3});  // stored
  EXPECT_LT(sizes[1], sizes[0]);
  EXPECT_LT(sizes[2], sizes[1]);
  // Best must beat default by at least 1%, not merely tie: with default at 50000 bytes, best must
  // be under 49500.
  EXPECT_LT(sizes[3], sizes[2] * 99 / 100);
}

// Gradients with a little detail, as the batch benchmark's pictures: where libdeflate's
// best level came out larger than FreeImage's own level 9.
FIBITMAP* Gradients(unsigned width, unsigned height) {
  FIBITMAP* image = FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 24);
  for (unsigned y = 0; y < height; ++y) {
    BYTE* line = FreeImage_GetScanLine(image, static_cast<int>(y));
    for (unsigned x = 0; x < width; ++x) {
      const double v = std::sin(x * 0.01) * std::cos(y * 0.013);
      line[3 * x + FI_RGBA_RED] = static_cast<BYTE>(x * 255 / width);
      line[3 * x + FI_RGBA_GREEN] = static_cast<BYTE>(y * 255 / height);
      // v lies in -1..1, so blue stays within 7..254 and the cast never wraps.
      line[3 * x + FI_RGBA_BLUE] = static_cast<BYTE>(127 + 120 * v + ((x ^ y) & 7));
    }
  }
  return image;
}

TEST(PngWriter, BestLevelIsNeverLargerThanFreeImagesOrTheDefaultLevel) {
  // Copies the table so that the gradient picture is added for this test only.
  std::vector<Kind> kinds(std::begin(kKinds), std::end(kKinds));
  kinds.push_back({"24-bit gradients, 400x300", [] { return Gradients(400, 300); }});
  for (const Kind& kind : kinds) {
    Bitmap image(kind.make());
    for (const int32_t interlace : {0, PNG_INTERLACED}) {
      SCOPED_TRACE(std::string(kind.name) + (interlace ? ", interlaced" : ""));
      StringSink best, fallback;
      ASSERT_TRUE(WritePng(image.get(), PNG_Z_BEST_COMPRESSION | interlace, best, 1));
      ASSERT_TRUE(WritePng(image.get(), kZlib6 | interlace, fallback, 1));
      const std::string theirs = FreeImagePng(image.get(), PNG_Z_BEST_COMPRESSION | interlace);
      // Best must be no larger than FreeImage's best, and no larger than our own default level.
      EXPECT_LE(best.bytes.size(), theirs.size());
      EXPECT_LE(best.bytes.size(), fallback.bytes.size());
    }
  }
}

// The candidate that makes the best level never larger than FreeImage's is FreeImage's own
// stream, to the byte.
TEST(PngWriter, LibpngWritesFreeImagesOwnStream) {
  for (const Kind& kind : kKinds) {
    Bitmap image(kind.make());
    for (const int32_t interlace : {0, PNG_INTERLACED}) {
      SCOPED_TRACE(std::string(kind.name) + (interlace ? ", interlaced" : ""));
      const std::string theirs = FreeImagePng(image.get(), PNG_Z_BEST_COMPRESSION | interlace);
      std::string idat;
      // FreeImage may split the picture data over several IDAT chunks; their contents are joined
      // into one stream.
      for (size_t at = 8; at + 12 <= theirs.size();) {
        const auto* p = reinterpret_cast<const uint8_t*>(theirs.data() + at);
        const size_t length = size_t{p[0]} << 24 | size_t{p[1]} << 16 | size_t{p[2]} << 8 | p[3];
        if (theirs.compare(at + 4, 4, "IDAT") == 0) idat += theirs.substr(at + 8, length);
        at += 12 + length;
      }
      const std::optional<PngLayout> layout = PngLayoutOf(image.get(), interlace != 0);
      ASSERT_TRUE(layout);
      const BitmapScanlines source(image.get());
      const PngRows rows(source, *layout);
      std::vector<uint8_t> ours;
      ASSERT_TRUE(LibpngIdat(rows, *layout, 9, ours));
      // The streams must match to the byte, not merely decode alike.
      EXPECT_TRUE(std::string(ours.begin(), ours.end()) == idat);
    }
  }
}

TEST(PngWriter, BigPicturesGoInBandsWhateverTheThreads) {
  // Over 8 MiB of rows: two bands, compressed one after the other or side by side.
  Bitmap image(Rgba32(1536, 1400, false));
  // The picture holds 1536 * 1400 * 4 = 8,601,600 bytes, just over 8 MiB (8,388,608). The stored
  // FreeImage file supplies the reference rows.
  const Decoded expected = DecodePng(FreeImagePng(image.get(), PNG_Z_NO_COMPRESSION));
  for (const int32_t flags :
       {PNG_Z_BEST_SPEED, kZlib6, kZlib6 | PNG_INTERLACED, int32_t{PNG_Z_BEST_COMPRESSION}}) {
    SCOPED_TRACE(flags);
    StringSink one, two;
    ASSERT_TRUE(WritePng(image.get(), flags, one, 1));
    ASSERT_TRUE(WritePng(image.get(), flags, two, 2));
    // One thread and two threads must give identical files, byte for byte.
    EXPECT_TRUE(one.bytes == two.bytes);
    EXPECT_TRUE(DecodePng(one.bytes).rows == expected.rows);
  }
}

TEST(PngWriter, RefusesBitmapsPngCannotHold) {
  // FreeImage writes these with rows of the wrong length, so their pixels come out garbled.
  Bitmap rgb565(
      FreeImage_Allocate(4, 4, 16, FI16_565_RED_MASK, FI16_565_GREEN_MASK, FI16_565_BLUE_MASK));
  Bitmap floats(FreeImage_AllocateT(FIT_RGBF, 4, 4));
  // A null bitmap must also give false.
  for (FIBITMAP* image : {rgb565.get(), floats.get(), static_cast<FIBITMAP*>(nullptr)}) {
    StringSink sink;
    EXPECT_FALSE(WritePng(image, PNG_Z_NO_COMPRESSION, sink, 1));
  }
}

TEST(PngWriter, AFailingWriteFails) {
  Bitmap image(Rgb24(300, 200));
  for (const int32_t flags : {PNG_Z_NO_COMPRESSION, kZlib6}) {
    StringSink whole;
    // A complete write first gives the file size, so the failure points can be placed against it.
    ASSERT_TRUE(WritePng(image.get(), flags, whole, 1));
    const size_t full = whole.bytes.size();
    // In the header, in the picture data, at the very end.
    for (const size_t room : {size_t{20}, full / 2, full - 1}) {
      // full - 1 leaves only the last byte unwritable, so even a failure of the final write must
      // be reported.
      FullSink sink(room);
      EXPECT_FALSE(WritePng(image.get(), flags, sink, 1)) << room << " bytes, flags " << flags;
    }
  }
  // A real full disk.
  const int fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
  // On Linux every write to /dev/full fails for lack of space; where the device cannot be opened,
  // this check is skipped.
  if (fd >= 0) {
    EXPECT_FALSE(WritePngToFd(image.get(), PNG_Z_NO_COMPRESSION, fd, 1));
    close(fd);
  }
}

}  // namespace
}  // namespace rondix
