// The largest picture the bitmap path takes: a file or a step that would need more pixels
// fails instead of exhausting memory.
#pragma once
#include <cstdint>

namespace rondix {

inline constexpr uint64_t kDefaultMaxPixels = uint64_t{1} << 28;

// The pixel limit: RONDIX_MAX_PIXELS when it holds a positive decimal number, otherwise
// kDefaultMaxPixels.
uint64_t MaxPixelsFromEnvironment();

}  // namespace rondix
