#include "tga/tga_rle.h"

#include <algorithm>

#include "tga/read_fully.h"

namespace rondix {
namespace {

constexpr size_t kBufferBytes = 64 * 1024;

}  // namespace

RlePacketCursor::RlePacketCursor(int fd, uint64_t begin, uint64_t end, uint64_t pixels,
                                 uint64_t pixelBytes)
    : fd_(fd),
      pos_(begin),
      end_(std::max(begin, end)),
      pixels_(pixels),
      pixelBytes_(pixelBytes),
      buffer_(kBufferBytes) {}

bool RlePacketCursor::Fill() {
  if (pos_ >= end_) return false;
  const uint64_t want = std::min<uint64_t>(buffer_.size(), end_ - pos_);
  bufferAt_ = bufferEnd_ = 0;
  if (!ReadFully(fd_, pos_, buffer_.data(), static_cast<size_t>(want))) return false;
  bufferAt_ = pos_;
  bufferEnd_ = pos_ + want;
  return true;
}

}  // namespace rondix
