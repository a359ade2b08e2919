// TGA inspection and both decoders: whatever the bytes, inspection answers without reading
// out of bounds, and a file it passes decodes (our reader always, FreeImage when inspection
// hands the file to it) to a bitmap of the header's size or to nothing.
#include <FreeImage.h>

#include <cstdint>

#include "tga/tga_load.h"
#include "tga/tga_probe.h"
#include "tga/tga_read.h"
#include "fuzz/check.h"
#include "fuzz/memory_file.h"

namespace {

// Small enough that no input makes a decoder allocate much.
constexpr uint64_t kMaxPixels = uint64_t{1} << 20;

void CheckSize(const rondix::Bitmap& image, const rondix::TgaInfo& info) {
  if (!image) return;
  FUZZ_CHECK(image.width() == info.width);
  FUZZ_CHECK(image.height() == info.height);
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
  std::fclose(stream);
  // The loader's own path: inspection again, then the decoder it chose.
  CheckSize(rondix::LoadTarga(file.path(), kMaxPixels), info);
  return 0;
}
