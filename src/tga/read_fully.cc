/*
 * Reads a byte range with pread, looping over short reads, so success means every requested byte
 * arrived and the stream's position is never used.
 */
#include "tga/read_fully.h"

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>

namespace rondix {

bool ReadFully(int fd, uint64_t offset, uint8_t* out, size_t size) {
  while (size > 0) {
    const ssize_t n = pread(fd, out, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    // A zero return is end of file before size bytes arrived; any error other than EINTR also
    // fails.
    if (n <= 0) return false;
    out += n;
    offset += static_cast<uint64_t>(n);
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace rondix
