// The zlib stream of a whole filtered picture held in memory.
//
// libdeflate is much faster than zlib at the same size, and at its higher levels smaller;
// on a few KiB zlib can still come out a little smaller, and its Z_FILTERED strategy (short
// matches left as literals) suits some filtered photographs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace rondix {

struct ZlibStream {
  std::unique_ptr<uint8_t[]> bytes;
  size_t size = 0;  // 0 when memory ran out
};

// libdeflate levels 1 to 12.
ZlibStream DeflateWhole(const uint8_t* data, size_t size, int level);

// The same stream from `bands` parts (at least 2) compressed side by side, one thread each,
// joined (see deflate_join.h). A little larger: no part refers back into the one before.
ZlibStream DeflateBands(const uint8_t* data, size_t size, int level, int bands);

// zlib levels 1 to 9; strategy Z_DEFAULT_STRATEGY or Z_FILTERED.
ZlibStream DeflateWithZlib(const uint8_t* data, size_t size, int level, int strategy);

}  // namespace rondix
