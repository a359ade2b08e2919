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

class RlePacketCursor {
 public:
  // The packets of `pixels` pixels of `pixelBytes` bytes each, from `begin` in the open file
  // `fd` (not taken over), none of them reaching past `end`.
  RlePacketCursor(int fd, uint64_t begin, uint64_t end, uint64_t pixels, uint64_t pixelBytes);

  // Every pixel has been walked.
  bool done() const { return pixelsDone_ == pixels_; }

  // Steps over the next packet. RleEndsEarly when the data ends first (or cannot be read),
  // RlePacketPastLastPixel when the packet holds more pixels than are left; the cursor then
  // stays where it was.
  TgaRefusal Next() {
    if ((pos_ < bufferAt_ || pos_ >= bufferEnd_) && !Fill()) return TgaRefusal::RleEndsEarly;
    const uint8_t header = buffer_[pos_ - bufferAt_];
    const uint64_t count = (header & 0x7Fu) + 1u;
    if (count > pixels_ - pixelsDone_) return TgaRefusal::RlePacketPastLastPixel;
    const uint64_t bytes = (header & 0x80u) ? pixelBytes_ : count * pixelBytes_;
    if (end_ - pos_ - 1 < bytes) return TgaRefusal::RleEndsEarly;
    packetAt_ = pos_;
    pixelsBefore_ = pixelsDone_;
    pos_ += 1 + bytes;
    pixelsDone_ += count;
    return TgaRefusal::None;
  }

  // The packet last stepped over: where it starts, and the pixels before it and up to its end.
  uint64_t packetAt() const { return packetAt_; }
  uint64_t pixelsBefore() const { return pixelsBefore_; }
  uint64_t pixelsDone() const { return pixelsDone_; }
  // The first byte after it.
  uint64_t pos() const { return pos_; }

 private:
  // Makes the buffer start at pos_; false at the end or when the file cannot be read.
  bool Fill();

  int fd_;
  uint64_t pos_;
  uint64_t end_;
  uint64_t pixels_;
  uint64_t pixelBytes_;
  uint64_t pixelsDone_ = 0;
  uint64_t packetAt_ = 0;
  uint64_t pixelsBefore_ = 0;
  std::vector<uint8_t> buffer_;
  uint64_t bufferAt_ = 0;  // file offsets the buffer holds: [bufferAt_, bufferEnd_)
  uint64_t bufferEnd_ = 0;
};

}  // namespace rondix
