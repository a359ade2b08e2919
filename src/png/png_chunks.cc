#include "png/png_chunks.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>

namespace rondix {
namespace {

constexpr size_t kIdatChunkBytes = size_t{256} << 10;
constexpr size_t kStoredBlockBytes = 65535;  // the largest a stored deflate block holds

// Layout of a stored-block chunk: length, type, [zlib header], block header, payload,
// [adler32], CRC.
constexpr size_t kZlibHeaderAt = 8;

void PutBigEndian(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value >> 24);
  at[1] = static_cast<uint8_t>(value >> 16);
  at[2] = static_cast<uint8_t>(value >> 8);
  at[3] = static_cast<uint8_t>(value);
}

}  // namespace

bool WriteChunk(ByteSink& sink, const char* type, const uint8_t* data, size_t size) {
  uint8_t head[8];
  PutBigEndian(head, static_cast<uint32_t>(size));
  std::memcpy(head + 4, type, 4);
  uint32_t crc = libdeflate_crc32(0, head + 4, 4);
  if (size > 0) crc = libdeflate_crc32(crc, data, size);
  uint8_t tail[4];
  PutBigEndian(tail, crc);
  return sink.Write(head, 8) && (size == 0 || sink.Write(data, size)) && sink.Write(tail, 4);
}

bool WriteIdatChunks(ByteSink& sink, const uint8_t* zlib, size_t size) {
  for (size_t at = 0; at < size; at += kIdatChunkBytes) {
    if (!WriteChunk(sink, "IDAT", zlib + at, std::min(kIdatChunkBytes, size - at))) return false;
  }
  return true;
}

bool WriteIend(ByteSink& sink) { return WriteChunk(sink, "IEND", nullptr, 0); }

StoredIdatStream::StoredIdatStream(ByteSink& sink) : sink_(sink) {}

uint8_t* StoredIdatStream::Space(size_t want, size_t& got) {
  if (used_ == kStoredBlockBytes) Emit(false);
  if (chunk_ == nullptr) {
    // Length and type, the zlib header in the first chunk only, the block header; the
    // checksums after the data.
    payloadAt_ = 8 + (started_ ? 0 : 2) + 5;
    chunk_ = sink_.Reserve(payloadAt_ + kStoredBlockBytes + 8);
  }
  got = std::min(want, kStoredBlockBytes - used_);
  return chunk_ + payloadAt_ + used_;
}

bool StoredIdatStream::Commit(size_t written) {
  used_ += written;
  // A full block goes out only when more data follows, so the last one can be marked.
  return ok_;
}

bool StoredIdatStream::Append(const uint8_t* data, size_t size) {
  while (size > 0 && ok_) {
    size_t got = 0;
    uint8_t* to = Space(size, got);
    std::memcpy(to, data, got);
    Commit(got);
    data += got;
    size -= got;
  }
  return ok_;
}

bool StoredIdatStream::Emit(bool last) {
  if (chunk_ == nullptr) {
    size_t got = 0;
    Space(0, got);  // an empty last block still needs its chunk
  }
  uint8_t* chunk = chunk_;
  const uint8_t* payload = chunk + payloadAt_;
  adler_ = libdeflate_adler32(adler_, payload, used_);
  uint8_t* block = chunk + payloadAt_ - 5;
  if (!started_) {
    chunk[kZlibHeaderAt] = 0x78;      // deflate, 32 KiB window
    chunk[kZlibHeaderAt + 1] = 0x01;  // fastest level; (0x7801 % 31) == 0
  }
  block[0] = last ? 1 : 0;  // BFINAL, BTYPE 00 (stored)
  block[1] = static_cast<uint8_t>(used_);
  block[2] = static_cast<uint8_t>(used_ >> 8);
  block[3] = static_cast<uint8_t>(~used_);
  block[4] = static_cast<uint8_t>(~used_ >> 8);
  uint8_t* end = chunk + payloadAt_ + used_;
  if (last) {
    PutBigEndian(end, adler_);
    end += 4;
  }
  const size_t dataBytes = static_cast<size_t>(end - (chunk + 8));
  PutBigEndian(chunk, static_cast<uint32_t>(dataBytes));
  std::memcpy(chunk + 4, "IDAT", 4);
  PutBigEndian(end, libdeflate_crc32(0, chunk + 4, dataBytes + 4));
  ok_ = sink_.Commit(dataBytes + 12) && ok_;
  started_ = true;
  chunk_ = nullptr;
  used_ = 0;
  return ok_;
}

bool StoredIdatStream::Finish() {
  if (ok_) Emit(true);
  return ok_;
}

}  // namespace rondix
