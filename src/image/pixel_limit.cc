/*
 * Reads the pixel limit from the environment and falls back to the default on anything but a
 * positive decimal.
 */
#include "image/pixel_limit.h"

#include <cstdlib>

namespace rondix {

uint64_t MaxPixelsFromEnvironment() {
  const char* text = std::getenv("RONDIX_MAX_PIXELS");
  if (!text || !*text) return kDefaultMaxPixels;
  uint64_t value = 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return kDefaultMaxPixels;
    // Checks before multiplying, so value * 10 + 9 cannot pass UINT64_MAX.
    if (value > (UINT64_MAX - 9) / 10) return kDefaultMaxPixels;
    value = value * 10 + static_cast<uint64_t>(*p - '0');
  }
  return value > 0 ? value : kDefaultMaxPixels;
}

}  // namespace rondix
