// Reading a TGA header and both decoders: whatever the bytes, the header check answers
// without reading out of bounds, with a refusal exactly when it does not pass the file, and
// the loader fails with that refusal's words. A file it passes decodes (our reader always,
// FreeImage when it hands the file to it) to a bitmap of the header's size or to nothing. Its
// rows, which walk the RLE packets as the header check did, open and read on the unchanged
// file whatever the decoders make of it, one at a time straight from the file as a conversion
// row by row reads them (bottom to top, then every third), and they are the rows of the
// loaded bitmap.
#include <FreeImage.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/check.h"
#include "fuzz/memory_file.h"
#include "tga/tga_load.h"
#include "tga/tga_probe.h"
#include "tga/tga_read.h"
#include "tga/tga_rows.h"

namespace {

// Small enough that no input makes a decoder allocate much.
constexpr uint64_t kMaxPixels = uint64_t{1} << 20;

void CheckSize(const rondix::Bitmap& image, const rondix::TgaInfo& info) {
  if (!image) return;
  FUZZ_CHECK(image.width() == info.width);
  FUZZ_CHECK(image.height() == info.height);
}

void CheckRefusal(const rondix::TgaInfo& info, const rondix::LoadedTarga& loaded) {
  FUZZ_CHECK(info.ok == (info.refusal == rondix::TgaRefusal::None));
  FUZZ_CHECK(loaded.inspected == info.ok);
  if (info.ok || info.refusal == rondix::TgaRefusal::OverPixelLimit) return;
  FUZZ_CHECK(loaded.reason == rondix::InvalidTgaReason(info.refusal, info.refusalValue));
}

void CheckRows(std::FILE* stream, const rondix::TgaInfo& info, const rondix::Bitmap& loaded) {
  rondix::TgaRefusal refusal = rondix::TgaRefusal::None;
  const std::unique_ptr<rondix::TgaRows> rows =
      rondix::TgaRows::Open(fileno(stream), info, rondix::TgaRowsAs::Loaded, refusal);
  if (!info.ok) {
    FUZZ_CHECK(rows == nullptr && refusal == info.refusal);
    return;
  }
  FUZZ_CHECK(rows != nullptr && refusal == rondix::TgaRefusal::None);
  FUZZ_CHECK(!loaded || rows->bpp() == loaded.bpp());
  const std::unique_ptr<rondix::TgaRowReader> reader = rows->NewReader();
  const unsigned height = rows->height();
  const auto check = [&](unsigned y) {
    const uint8_t* line = reader->Line(y);
    FUZZ_CHECK(line != nullptr && reader->failure() == rondix::TgaRefusal::None);
    if (!loaded) return;
    const BYTE* expected = FreeImage_GetScanLine(loaded.get(), static_cast<int>(height - 1 - y));
    FUZZ_CHECK(std::memcmp(line, expected, rows->LineBytes()) == 0);
  };
  for (unsigned y = height; y-- > 0;) check(y);
  for (unsigned y = 0; y < height; y += 3) check(y);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rondix::fuzz::MemoryFile file(data, size);
  if (!file.ok()) return 0;
  std::FILE* stream = file.Open();
  if (stream == nullptr) return 0;
  const rondix::TgaInfo info = rondix::InspectTarga(stream, kMaxPixels);
  if (info.ok) {
    FUZZ_CHECK(info.pixelDataEnd <= info.fileLength);
    CheckSize(rondix::ReadTarga(stream, info), info);
  }
  // The loader's own path: the header read again, then the decoder it chose.
  const rondix::LoadedTarga loaded = rondix::LoadTargaFile(file.path(), kMaxPixels);
  CheckRefusal(info, loaded);
  CheckSize(loaded.image, info);
  CheckRows(stream, info, loaded.image);
  std::fclose(stream);
  return 0;
}
