/*
 * Checks that TgaRows gives, row by row, exactly what LoadTargaFile gives as one bitmap: depth,
 * size, masks, resolution, palette, transparency table and every scanline. The pictures cover
 * every fixture kind, both vertical and horizontal origins, and raw, per-row RLE and across-row
 * RLE data, read in a scrambled order. Larger pictures are read by two readers in opposite
 * directions. A file truncated after inspection must fail its rows with PixelDataTruncated, and an
 * RLE file reopened after the cut must fail with RleEndsEarly.
 */
#include "tga/tga_rows.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "support/tga_kinds.h"
#include "support/tga_writer.h"
#include "tga/tga_load.h"

namespace rondix {
namespace {

using fixture::TgaDescription;

// With no pixel limit, the inspection refuses no test picture for its size.
constexpr uint64_t kNoLimit = std::numeric_limits<uint64_t>::max();

// An open file and its rows as the loader would give them.
struct OpenRows {
  int fd = -1;
  std::unique_ptr<TgaRows> rows;
  TgaRefusal refusal = TgaRefusal::None;

  // The inspection reads through a FILE on a duplicate descriptor, so fclose closes only the
  // duplicate and leaves fd open for the rows that follow.
  explicit OpenRows(const std::string& path, TgaRowsAs as = TgaRowsAs::Loaded) {
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::FILE* file = fdopen(dup(fd), "rb");
    const TgaInfo info = InspectTarga(file, kNoLimit);
    std::fclose(file);
    rows = TgaRows::Open(fd, info, as, refusal);
  }
  ~OpenRows() { close(fd); }
};

// Every row, the depth, palette and transparency table, against the loaded bitmap.
void ExpectSameAsLoaded(const std::string& path, const std::vector<unsigned>& order) {
  // The whole loaded bitmap is the reference every row is compared against.
  LoadedTarga loaded = LoadTargaFile(path, kNoLimit);
  ASSERT_TRUE(loaded.image) << loaded.reason;
  FIBITMAP* image = loaded.image.get();
  OpenRows open(path);
  ASSERT_TRUE(open.rows) << TgaRefusalText(open.refusal);
  const TgaRows& rows = *open.rows;
  ASSERT_EQ(rows.bpp(), FreeImage_GetBPP(image));
  ASSERT_EQ(rows.width(), FreeImage_GetWidth(image));
  ASSERT_EQ(rows.height(), FreeImage_GetHeight(image));

  // One row is enough here, since the type, masks, resolution, palette and transparency table do
  // not depend on the height.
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
  // The counts must match before the memcmp below reads that many bytes from both tables.
  ASSERT_EQ(FreeImage_GetTransparencyCount(header.get()), FreeImage_GetTransparencyCount(image));
  EXPECT_EQ(
      std::memcmp(FreeImage_GetTransparencyTable(header.get()),
                  FreeImage_GetTransparencyTable(image), FreeImage_GetTransparencyCount(image)),
      0);
  // Only 8-bit bitmaps have the 256-entry palette compared.
  if (rows.bpp() == 8) {
    EXPECT_EQ(std::memcmp(FreeImage_GetPalette(header.get()), FreeImage_GetPalette(image),
                          256 * sizeof(RGBQUAD)),
              0);
  }

  const auto reader = rows.NewReader();
  for (const unsigned y : order) {
    const uint8_t* line = reader->Line(y);
    ASSERT_NE(line, nullptr) << "row " << y;
    // FreeImage keeps scanlines bottom-up, so row y from the top is scanline height - 1 - y; with
    // five rows, row 0 is scanline 4.
    const BYTE* expected = FreeImage_GetScanLine(image, static_cast<int>(rows.height() - 1 - y));
    // Compares only LineBytes, because FreeImage pads its scanlines beyond the row's pixels.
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
  // For five rows this gives 0 to 4, then 4 to 0, then 4, then 1 and 3. The jump from 0 to 4 and
  // the odd rows are read alone rather than through a window.
  std::vector<unsigned> order = TopDown(height);
  for (unsigned y = height; y-- > 0;) order.push_back(y);
  for (unsigned y = 4; y < height; y += 8) order.push_back(y);
  // Every second row from the first, the last pass added to the order.
  for (unsigned y = 1; y < height; y += 2) order.push_back(y);
  return order;
}

const std::vector<uint8_t> kVaried = {255, 0, 128, 1, 200, 127, 254, 64};

TEST(TgaRowsTest, RowsAreTheLoadedBitmapForEveryKindOriginAndCompression) {
  fixture::ScratchFolder folder;
  int files = 0;
  for (const fixture::TgaKind& kind : fixture::TgaKinds()) {
    for (const bool top : {false, true}) {
      for (const bool right : {false, true}) {
        for (int variant = 0; variant < 3; ++variant) {  // raw, RLE per row, RLE across rows
          const fixture::TgaLayout layout{"", top, right, variant};
          SCOPED_TRACE(std::string(kind.name) + (top ? ", top" : ", bottom") +
                       (right ? "-right" : "-left") + ", variant " + std::to_string(variant));
          const std::string path = folder.File(std::to_string(++files) + ".tga");
          // Five rows, matching Scrambled(5), so every row is read several times in changing
          // directions.
          ASSERT_TRUE(fixture::WriteTga(path, fixture::KindPicture(kind, layout, 7, 5)));
          ExpectSameAsLoaded(path, Scrambled(5));
        }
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
      const fixture::TgaKind kind{"32-bit alpha", fixture::kTgaTrueColor, 32, 0, 8, -1, kVaried};
      const TgaDescription desc =
          fixture::KindPicture(kind, {"", top, false, rle ? 2 : 0}, 700, 450);
      const std::string path = folder.File("big.tga");
      ASSERT_TRUE(fixture::WriteTga(path, desc));
      // 450 rows, matching the height passed to KindPicture.
      ExpectSameAsLoaded(path, Scrambled(450));

      OpenRows open(path);
      ASSERT_TRUE(open.rows);
      const auto a = open.rows->NewReader();
      const auto b = open.rows->NewReader();
      // Reader a only goes down. Reader b alternates between row 449 - y and row y, so most of its
      // reads jump and are read alone, yet they must match what a read through its window.
      for (unsigned y = 0; y < 450; ++y) {
        const uint8_t* line = a->Line(y);
        ASSERT_NE(line, nullptr);
        // Copied because a pointer from Line stays valid only until that reader's next call.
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

// A file cut short after it was inspected: its rows fail instead of reading past the end, and
// say so.
TEST(TgaRowsTest, AFileCutShortFailsItsRows) {
  fixture::ScratchFolder folder;
  for (const bool rle : {false, true}) {
    SCOPED_TRACE(rle ? "RLE" : "raw");
    const fixture::TgaKind kind{"24-bit", fixture::kTgaTrueColor, 24, 0, 0, -1, {255}};
    // Variant 1 is RLE per row, going by the variants named in the first test.
    const TgaDescription desc =
        fixture::KindPicture(kind, {"", false, false, rle ? 1 : 0}, 600, 600);
    const std::string path = folder.File("cut.tga");
    ASSERT_TRUE(fixture::WriteTga(path, desc));
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::FILE* file = fdopen(dup(fd), "rb");
    const TgaInfo info = InspectTarga(file, kNoLimit);
    std::fclose(file);
    ASSERT_TRUE(info.ok);
    TgaRefusal refusal = TgaRefusal::None;
    const auto rows = TgaRows::Open(fd, info, TgaRowsAs::Loaded, refusal);
    ASSERT_TRUE(rows) << TgaRefusalText(refusal);
    // Cut to half the pixel data's end after Open, so the RLE index was already built from the
    // whole file and only the row reads see the cut.
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(info.pixelDataEnd / 2)), 0);
    const auto reader = rows->NewReader();
    bool failed = false;
    // Stops at the first null row, so failure() reports that row's refusal.
    for (unsigned y = 0; y < 600 && !failed; ++y) failed = reader->Line(y) == nullptr;
    EXPECT_TRUE(failed);
    EXPECT_EQ(reader->failure(), TgaRefusal::PixelDataTruncated);
    // Opened after the cut, an RLE file fails while its rows are indexed.
    if (rle) {
      // Reopening with the old inspection walks the RLE packets again and reaches the cut before
      // the last pixel.
      EXPECT_FALSE(TgaRows::Open(fd, info, TgaRowsAs::Loaded, refusal));
      EXPECT_EQ(refusal, TgaRefusal::RleEndsEarly);
    }
    close(fd);
  }
}

}  // namespace
}  // namespace rondix
