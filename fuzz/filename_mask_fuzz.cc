// Output file names and watermark texts from masks: any mask and any file name expand
// without fault, whatever the tokens bring in.
#include <cstdint>
#include <string>
#include <string_view>

#include "run/file_facts.h"
#include "run/filename_mask.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Mask, then the input path, separated by the first zero byte.
  const size_t zero = bytes.find('\0');
  const std::string mask(bytes.substr(0, zero));
  const std::string input =
      zero == std::string_view::npos ? "photo.tga" : std::string(bytes.substr(zero + 1));

  rondix::FileFacts file;
  file.inputPath = input;
  file.finalWidth = static_cast<int32_t>(size);
  file.finalHeight = static_cast<int32_t>(size * 7);
  file.counter = static_cast<int32_t>(size) - 3;
  const rondix::LocalClock clock = [size] {
    return static_cast<int64_t>(size) * 86399 - 86400 * 400;
  };
  (void)rondix::ExpandFilenameMask(mask, file, "png", clock);
  (void)rondix::ExpandWatermarkText(mask, file, "png", clock);
  (void)rondix::BaseName(input);
  return 0;
}
