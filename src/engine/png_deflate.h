// The zlib stream of a whole filtered picture held in memory.
//
// DeflateWhole compresses in one piece with libdeflate (levels 1 to 12; much faster than
// zlib at the same size, but it cannot stop and resume). DeflateBands cuts the data into
// bands that zlib compresses side by side, each band primed with the 32 KiB before it and
// ended with a sync flush, so they join into one stream that decodes to the same bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace rondix {

struct ZlibStream {
  std::unique_ptr<uint8_t[]> bytes;
  size_t size = 0;
};

// Empty (size 0) when memory ran out.
ZlibStream DeflateWhole(const uint8_t* data, size_t size, int level);

// zlib levels 1 to 9; `bands` threads (the calling one included).
ZlibStream DeflateBands(const uint8_t* data, size_t size, int level, int bands);

}  // namespace rondix
