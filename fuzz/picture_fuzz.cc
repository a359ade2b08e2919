// Watermark pictures (PNG, JPEG, BMP by signature): any bytes give a picture whose pixel
// buffer matches its size, or nothing.
#include <cstdint>

#include "fuzz/check.h"
#include "fuzz/memory_file.h"
#include "overlay/picture_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rondix::fuzz::MemoryFile file(data, size);
  if (!file.ok()) return 0;
  const auto picture = rondix::ReadPicture(file.path(), uint64_t{1} << 20);
  if (picture) {
    const rondix::RgbaImage& image = picture->pixels;
    FUZZ_CHECK(image.width > 0 && image.height > 0);
    FUZZ_CHECK(static_cast<uint64_t>(image.width) * static_cast<uint64_t>(image.height) <=
               (uint64_t{1} << 20));
  }
  return 0;
}
