#include "tga/tga_rows.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "support/tga_writer.h"
#include "tga/tga_load.h"

namespace rondix {
namespace {

using fixture::Rgba;
using fixture::TgaSpec;

constexpr uint64_t kNoLimit = std::numeric_limits<uint64_t>::max();

// An open file and its rows as the loader would give them.
struct OpenRows {
  int fd = -1;
  std::unique_ptr<TgaRows> rows;
  std::string reason;

  explicit OpenRows(const std::string& path, TgaRowsAs as = TgaRowsAs::Loaded) {
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::FILE* file = fdopen(dup(fd), "rb");
    const TgaInfo info = InspectTarga(file, kNoLimit);
    std::fclose(file);
    rows = TgaRows::Open(fd, info, as, reason);
  }
  ~OpenRows() { close(fd); }
};

// Colours with runs inside rows and across them, and every kind of alpha value.
Rgba Colour(unsigned index, const std::vector<uint8_t>& alphas) {
  static const Rgba kColours[] = {{250, 10, 10}, {10, 240, 20},   {20, 30, 230}, {200, 200, 40},
                                  {90, 91, 92},  {255, 255, 255}, {0, 0, 0},     {123, 45, 67}};
  Rgba c = kColours[index % 8];
  c.a = alphas[index % alphas.size()];
  return c;
}

unsigned IndexAt(unsigned x, unsigned y, unsigned width) {
  const unsigned i = y * width + x;
  return i % 11 < 4 ? 4 : (i * 7 + y) % 8;  // runs of four, some crossing rows
}

TgaSpec Picture(uint8_t type, uint8_t depth, uint8_t mapBits, unsigned width, unsigned height,
                const std::vector<uint8_t>& alphas) {
  TgaSpec desc;
  desc.imageType = type;
  desc.pixelDepth = depth;
  desc.width = static_cast<int>(width);
  desc.height = static_cast<int>(height);
  for (unsigned y = 0; y < height; ++y) {
    for (unsigned x = 0; x < width; ++x) {
      const unsigned index = IndexAt(x, y, width);
      if (mapBits != 0) {
        desc.indices.push_back(static_cast<uint16_t>(index));
      } else {
        desc.pixels.push_back(Colour(index, alphas));
      }
    }
  }
  if (mapBits != 0) {
    desc.colorMapEntryBits = mapBits;
    for (unsigned i = 0; i < 8; ++i) desc.colorMap.push_back(Colour(i, alphas));
  }
  return desc;
}

// Every row, the depth, palette and transparency table, against the loaded bitmap.
void ExpectSameAsLoaded(const std::string& path, const std::vector<unsigned>& order) {
  LoadedTarga loaded = LoadTargaFile(path, kNoLimit);
  ASSERT_TRUE(loaded.image) << loaded.reason;
  FIBITMAP* image = loaded.image.get();
  OpenRows open(path);
  ASSERT_TRUE(open.rows) << open.reason;
  const TgaRows& rows = *open.rows;
  ASSERT_EQ(rows.bpp(), FreeImage_GetBPP(image));
  ASSERT_EQ(rows.width(), FreeImage_GetWidth(image));
  ASSERT_EQ(rows.height(), FreeImage_GetHeight(image));

  Bitmap header = rows.NewBitmap(1);
  ASSERT_TRUE(header);
  EXPECT_EQ(FreeImage_GetImageType(header.get()), FreeImage_GetImageType(image));
  EXPECT_EQ(FreeImage_GetRedMask(header.get()), FreeImage_GetRedMask(image));
  EXPECT_EQ(FreeImage_GetDotsPerMeterX(header.get()), FreeImage_GetDotsPerMeterX(image));
  EXPECT_EQ(FreeImage_GetDotsPerMeterY(header.get()), FreeImage_GetDotsPerMeterY(image));
  // At 32 bits FreeImage tells transparency from the pixels, compared row by row below.
  if (rows.bpp() <= 8) {
    EXPECT_EQ(FreeImage_IsTransparent(header.get()), FreeImage_IsTransparent(image));
  }
  ASSERT_EQ(FreeImage_GetTransparencyCount(header.get()), FreeImage_GetTransparencyCount(image));
  EXPECT_EQ(std::memcmp(FreeImage_GetTransparencyTable(header.get()),
                        FreeImage_GetTransparencyTable(image),
                        FreeImage_GetTransparencyCount(image)),
            0);
  if (rows.bpp() == 8) {
    EXPECT_EQ(std::memcmp(FreeImage_GetPalette(header.get()), FreeImage_GetPalette(image),
                          256 * sizeof(RGBQUAD)),
              0);
  }

  const auto reader = rows.NewReader();
  for (const unsigned y : order) {
    const uint8_t* line = reader->Line(y);
    ASSERT_NE(line, nullptr) << "row " << y;
    const BYTE* expected = FreeImage_GetScanLine(image, static_cast<int>(rows.height() - 1 - y));
    ASSERT_EQ(std::memcmp(line, expected, rows.LineBytes()), 0) << "row " << y;
  }
}

std::vector<unsigned> TopDown(unsigned height) {
  std::vector<unsigned> order;
  for (unsigned y = 0; y < height; ++y) order.push_back(y);
  return order;
}

// Down, then up, then every eighth row from the fourth, as the Adam7 passes read them.
std::vector<unsigned> Scrambled(unsigned height) {
  std::vector<unsigned> order = TopDown(height);
  for (unsigned y = height; y-- > 0;) order.push_back(y);
  for (unsigned y = 4; y < height; y += 8) order.push_back(y);
  for (unsigned y = 1; y < height; y += 2) order.push_back(y);
  return order;
}

struct Kind {
  const char* name;
  uint8_t type;  // uncompressed; RLE adds 8
  uint8_t depth;
  uint8_t mapBits;
  uint8_t attributeBits;
  int attributesType;  // -1: no extension area
  std::vector<uint8_t> alphas;
  uint16_t mapFirst = 0;
};

const std::vector<uint8_t> kVaried = {255, 0, 128, 1, 200, 127, 254, 64};
const std::vector<uint8_t> kZeros = {0};
const std::vector<uint8_t> kOpaque = {255};

const Kind kKinds[] = {
    {"15-bit", fixture::kTgaTrueColor, 15, 0, 0, -1, kVaried},
    {"16-bit, attribute bit", fixture::kTgaTrueColor, 16, 0, 1, -1, kVaried},
    {"24-bit", fixture::kTgaTrueColor, 24, 0, 0, -1, kOpaque},
    {"32-bit alpha", fixture::kTgaTrueColor, 32, 0, 8, -1, kVaried},
    {"32-bit, undeclared, zeros", fixture::kTgaTrueColor, 32, 0, 0, -1, kZeros},
    {"32-bit, undeclared, real alpha", fixture::kTgaTrueColor, 32, 0, 0, -1, kVaried},
    {"32-bit, extension: no alpha", fixture::kTgaTrueColor, 32, 0, 8, 0, kVaried},
    {"32-bit, extension: premultiplied", fixture::kTgaTrueColor, 32, 0, 8, 4, kVaried},
    {"32-bit opaque", fixture::kTgaTrueColor, 32, 0, 8, -1, kOpaque},
    {"8-bit grey", fixture::kTgaGrey, 8, 0, 0, -1, kOpaque},
    {"16-bit grey + alpha", fixture::kTgaGrey, 16, 0, 8, -1, kVaried},
    {"16-bit grey, undeclared, zeros", fixture::kTgaGrey, 16, 0, 0, -1, kZeros},
    {"16-bit grey, extension: undefined", fixture::kTgaGrey, 16, 0, 8, 2, kVaried},
    {"8-bit index, 15-bit map", fixture::kTgaColorMapped, 8, 15, 0, -1, kOpaque},
    {"8-bit index, 16-bit map", fixture::kTgaColorMapped, 8, 16, 0, -1, kVaried},
    {"8-bit index, 24-bit map", fixture::kTgaColorMapped, 8, 24, 0, -1, kOpaque},
    {"8-bit index, 32-bit map", fixture::kTgaColorMapped, 8, 32, 0, -1, kVaried},
    {"8-bit index, 32-bit map, extension: no alpha", fixture::kTgaColorMapped, 8, 32, 0, 0,
     kVaried},
    {"8-bit index, map from entry 3", fixture::kTgaColorMapped, 8, 24, 0, -1, kOpaque, 3},
    {"16-bit index, 24-bit map", fixture::kTgaColorMapped, 16, 24, 0, -1, kOpaque},
    {"16-bit index, 32-bit map", fixture::kTgaColorMapped, 16, 32, 0, -1, kVaried},
};

struct Layout {
  const char* name;
  bool top;
  bool right;
};
constexpr Layout kLayouts[] = {
    {"bottom-left", false, false},
    {"top-left", true, false},
    {"bottom-right", false, true},
    {"top-right", true, true},
};

TEST(TgaRowsTest, RowsAreTheLoadedBitmapForEveryKindOriginAndCompression) {
  fixture::ScratchFolder folder;
  int files = 0;
  for (const Kind& kind : kKinds) {
    for (const Layout& layout : kLayouts) {
      for (int variant = 0; variant < 3; ++variant) {  // raw, RLE per row, RLE across rows
        SCOPED_TRACE(std::string(kind.name) + ", " + layout.name + ", variant " +
                     std::to_string(variant));
        TgaSpec desc = Picture(static_cast<uint8_t>(kind.type + (variant > 0 ? 8 : 0)),
                               kind.depth, kind.mapBits, 7, 5, kind.alphas);
        desc.attributeBits = kind.attributeBits;
        desc.attributesType = kind.attributesType;
        desc.topToBottom = layout.top;
        desc.rightToLeft = layout.right;
        desc.rleAcrossRows = variant == 2;
        desc.colorMapFirst = kind.mapFirst;
        for (uint16_t& index : desc.indices) index = static_cast<uint16_t>(index + kind.mapFirst);
        const std::string path = folder.File(std::to_string(++files) + ".tga");
        ASSERT_TRUE(fixture::WriteTga(path, desc));
        ExpectSameAsLoaded(path, Scrambled(5));
      }
    }
  }
}

// Pictures several windows long, read down, up and in Adam7 order, by two readers at once.
TEST(TgaRowsTest, BigPicturesReadTheSameInAnyOrder) {
  fixture::ScratchFolder folder;
  for (const bool rle : {false, true}) {
    for (const bool top : {false, true}) {
      SCOPED_TRACE(std::string(rle ? "RLE" : "raw") + (top ? ", top-left" : ", bottom-left"));
      TgaSpec desc = Picture(rle ? fixture::kTgaRleTrueColor : fixture::kTgaTrueColor, 32, 0, 700,
                             450, kVaried);
      desc.attributeBits = 8;
      desc.topToBottom = top;
      desc.rleAcrossRows = true;
      const std::string path = folder.File("big.tga");
      ASSERT_TRUE(fixture::WriteTga(path, desc));
      ExpectSameAsLoaded(path, Scrambled(450));

      OpenRows open(path);
      ASSERT_TRUE(open.rows);
      const auto a = open.rows->NewReader();
      const auto b = open.rows->NewReader();
      for (unsigned y = 0; y < 450; ++y) {
        const uint8_t* line = a->Line(y);
        ASSERT_NE(line, nullptr);
        const std::vector<uint8_t> down(line, line + open.rows->LineBytes());
        const uint8_t* up = b->Line(449 - y);
        ASSERT_NE(up, nullptr);
        const uint8_t* again = b->Line(y);
        ASSERT_NE(again, nullptr);
        ASSERT_EQ(std::memcmp(down.data(), again, down.size()), 0) << y;
      }
    }
  }
}

// A file cut short after it was inspected: its rows fail instead of reading past the end.
TEST(TgaRowsTest, AFileCutShortFailsItsRows) {
  fixture::ScratchFolder folder;
  for (const bool rle : {false, true}) {
    SCOPED_TRACE(rle ? "RLE" : "raw");
    const TgaSpec desc = Picture(rle ? fixture::kTgaRleTrueColor : fixture::kTgaTrueColor, 24, 0,
                                 600, 600, kOpaque);
    const std::string path = folder.File("cut.tga");
    ASSERT_TRUE(fixture::WriteTga(path, desc));
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::FILE* file = fdopen(dup(fd), "rb");
    const TgaInfo info = InspectTarga(file, kNoLimit);
    std::fclose(file);
    ASSERT_TRUE(info.ok);
    std::string reason;
    const auto rows = TgaRows::Open(fd, info, TgaRowsAs::Loaded, reason);
    ASSERT_TRUE(rows) << reason;
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(info.pixelDataEnd / 2)), 0);
    const auto reader = rows->NewReader();
    bool failed = false;
    for (unsigned y = 0; y < 600 && !failed; ++y) failed = reader->Line(y) == nullptr;
    EXPECT_TRUE(failed);
    // Opened after the cut, an RLE file fails while its rows are indexed.
    if (rle) {
      EXPECT_FALSE(TgaRows::Open(fd, info, TgaRowsAs::Loaded, reason));
      EXPECT_FALSE(reason.empty());
    }
    close(fd);
  }
}

}  // namespace
}  // namespace rondix
