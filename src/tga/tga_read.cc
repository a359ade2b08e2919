/*
 * Decodes a file that passed InspectTarga by asking TgaRows for each row in turn and copying it
 * into the bitmap, flipped, since FreeImage stores rows bottom-up. Running out of memory gives an
 * empty Bitmap, the same result as an undecodable file.
 */
#include "tga/tga_read.h"

#include <cstring>
#include <memory>
#include <new>

#include "tga/tga_rows.h"

namespace rondix {

namespace {

Bitmap Read(std::FILE* file, const TgaInfo& info) {
  TgaRefusal refusal = TgaRefusal::None;
  const std::unique_ptr<TgaRows> rows =
      TgaRows::Open(fileno(file), info, TgaRowsAs::OwnReader, refusal);
  if (!rows) return Bitmap();
  Bitmap image = rows->NewBitmap(rows->height());
  if (!image) return image;
  const std::unique_ptr<TgaRowReader> reader = rows->NewReader();
  for (unsigned y = 0; y < rows->height(); ++y) {
    const uint8_t* line = reader->Line(y);
    // A row that no longer reads as inspected discards the whole partly-filled image.
    if (line == nullptr) return Bitmap();
    // FreeImage keeps the bottom row first.
    std::memcpy(FreeImage_GetScanLine(image.get(), static_cast<int>(rows->height() - 1 - y)), line,
                rows->LineBytes());
  }
  return image;
}

}  // namespace

Bitmap ReadTarga(std::FILE* file, const TgaInfo& info) {
  try {
    return Read(file, info);
  } catch (const std::bad_alloc&) {
    return Bitmap();  // the file fails like one that cannot be decoded
  }
}

}  // namespace rondix
