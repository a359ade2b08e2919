// Reading a stretch of an open file by offset, whatever the file's position, so several
// readers may share one descriptor.
#pragma once
#include <cstddef>
#include <cstdint>

namespace rondix {

// Reads [offset, offset + size) completely; false when the file ends before or fails.
bool ReadFully(int fd, uint64_t offset, uint8_t* out, size_t size);

}  // namespace rondix
