/*
 * Builds the packet cursor and refills its fixed buffer; the templated walk that uses both is in
 * the header.
 */
#include "tga/tga_rle.h"

#include <algorithm>

#include "tga/read_fully.h"

namespace rondix {
namespace {

// Fixed whatever pixel count the header claims, so a walk holds at most 64 KiB of the file at
// once.
constexpr size_t kBufferBytes = 64 * 1024;

}  // namespace

// An end below begin is raised to begin, so end_ - pos - 1 in the walk never wraps and such data
// simply ends early.
RlePacketCursor::RlePacketCursor(int fd, uint64_t begin, uint64_t end, uint64_t pixels,
                                 uint64_t pixelBytes)
    : fd_(fd),
      begin_(begin),
      end_(std::max(begin, end)),
      pixels_(pixels),
      pixelBytes_(pixelBytes),
      walkedTo_(begin),
      buffer_(kBufferBytes) {}

uint64_t RlePacketCursor::Fill(uint64_t at) {
  if (at >= end_) return 0;
  // At most one buffer's worth and never past end_, so the walk cannot read bytes beyond the end
  // it was given.
  const uint64_t want = std::min<uint64_t>(buffer_.size(), end_ - at);
  return ReadFully(fd_, at, buffer_.data(), static_cast<size_t>(want)) ? want : 0;
}

}  // namespace rondix
