// The RLE packets of a Targa file's pixel data, walked front to back through a small buffer,
// so walking them costs the same little memory whatever the header claims. The inspection
// checks a file with it and the rows index their starts with it: both read the packets, and
// refuse them, the same way.
//
// A packet is one header byte, its low 7 bits the pixel count less one; with the high bit
// one pixel follows, repeated, otherwise the count's pixels.
#pragma once
#include <cstdint>
#include <vector>

#include "tga/tga_refusal.h"

namespace rondix {

struct RlePacket {
  uint64_t offset;        // of its header byte
  uint64_t pixelsBefore;  // in the packets before it
  uint64_t pixels;        // 1 to 128
};

class RlePacketCursor {
 public:
  // The packets of `pixels` pixels of `pixelBytes` bytes each, from `begin` in the open file
  // `fd` (not taken over), none of them reaching past `end`.
  RlePacketCursor(int fd, uint64_t begin, uint64_t end, uint64_t pixels, uint64_t pixelBytes);

  // Steps over every packet up to the last pixel, calling onPacket(const RlePacket&) for
  // each. RleEndsEarly when the data ends first (or cannot be read), RlePacketPastLastPixel
  // when a packet holds more pixels than are left; the packet refused is not passed on.
  template <typename OnPacket>
  TgaRefusal Walk(OnPacket&& onPacket);

  // After a whole walk: the first byte after the last packet.
  uint64_t end() const { return walkedTo_; }

 private:
  // Reads from `at` into the buffer: how many bytes, 0 at the end or when the file cannot be
  // read.
  uint64_t Fill(uint64_t at);

  int fd_;
  uint64_t begin_;
  uint64_t end_;
  uint64_t pixels_;
  uint64_t pixelBytes_;
  uint64_t walkedTo_;
  std::vector<uint8_t> buffer_;
};

// The walk's state stays in locals, out of reach of what onPacket stores: this loop runs once
// per packet of pictures of any size.
template <typename OnPacket>
TgaRefusal RlePacketCursor::Walk(OnPacket&& onPacket) {
  const uint8_t* const buffer = buffer_.data();
  uint64_t pos = begin_;
  uint64_t done = 0;
  uint64_t bufferAt = 0;  // the buffer holds [bufferAt, bufferAt + buffered)
  uint64_t buffered = 0;
  while (done < pixels_) {
    if (pos < bufferAt || pos >= bufferAt + buffered) [[unlikely]] {
      buffered = Fill(pos);
      if (buffered == 0) return TgaRefusal::RleEndsEarly;
      bufferAt = pos;
    }
    const uint8_t header = buffer[pos - bufferAt];
    const uint64_t count = (header & 0x7Fu) + 1u;
    if (count > pixels_ - done) return TgaRefusal::RlePacketPastLastPixel;
    const uint64_t bytes = (header & 0x80u) ? pixelBytes_ : count * pixelBytes_;
    if (end_ - pos - 1 < bytes) return TgaRefusal::RleEndsEarly;
    onPacket(RlePacket{pos, done, count});
    pos += 1 + bytes;
    done += count;
  }
  walkedTo_ = pos;
  return TgaRefusal::None;
}

}  // namespace rondix
