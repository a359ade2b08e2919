// PNG chunks we write ourselves: the picture data (IDAT) and the end (IEND). libpng writes
// the header chunks; the data chunks bypass it so the data can come from libdeflate band by
// band, or as stored blocks streamed row by row.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "png/byte_sink.h"

namespace rondix {

// One chunk: length, type, data, CRC of type and data.
bool WriteChunk(ByteSink& sink, const char* type, const uint8_t* data, size_t size);

// A zlib stream in memory written as IDAT chunks of at most a few hundred KiB.
bool WriteIdatChunks(ByteSink& sink, const uint8_t* zlib, size_t size);

bool WriteIend(ByteSink& sink);

// Streams the filtered rows as a zlib stream of stored deflate blocks (no compression),
// one block per IDAT chunk: the picture is copied a block at a time, never whole, and each
// chunk is built in place in the sink's own buffer.
class StoredIdatStream {
 public:
  explicit StoredIdatStream(ByteSink& sink);

  // Room for up to `want` bytes at the end of the current block; returns the pointer and
  // sets `got` to the room there is (at least 1). Commit what was written there.
  uint8_t* Space(size_t want, size_t& got);
  bool Commit(size_t written);
  bool Append(const uint8_t* data, size_t size);
  // The last block and the checksum. False when any write failed.
  bool Finish();

 private:
  bool Emit(bool last);

  ByteSink& sink_;
  uint8_t* chunk_ = nullptr;  // the chunk being built, in the sink's reservation
  size_t payloadAt_ = 0;      // where the block's data begins in it
  size_t used_ = 0;           // payload bytes in the current block
  uint32_t adler_ = 1;
  bool started_ = false;
  bool ok_ = true;
};

}  // namespace rondix
