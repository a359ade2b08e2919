#include "engine/png_deflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace rondix {
namespace {

uint8_t* Allocate(size_t size) { return new (std::nothrow) uint8_t[size]; }

}  // namespace

ZlibStream DeflateWhole(const uint8_t* data, size_t size, int level) {
  ZlibStream stream;
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
  if (compressor == nullptr) return stream;
  const size_t bound = libdeflate_zlib_compress_bound(compressor, size);
  stream.bytes.reset(Allocate(bound));
  if (stream.bytes) {
    stream.size = libdeflate_zlib_compress(compressor, data, size, stream.bytes.get(), bound);
  }
  libdeflate_free_compressor(compressor);
  return stream;
}

ZlibStream DeflateWithZlib(const uint8_t* data, size_t size, int level, int strategy) {
  ZlibStream stream;
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, 15, 8, strategy) != Z_OK) return stream;
  const size_t bound = deflateBound(&z, static_cast<uLong>(size));
  stream.bytes.reset(Allocate(bound));
  bool ok = stream.bytes != nullptr;
  z.next_out = stream.bytes.get();
  // zlib counts in 32 bits: feed and drain in pieces.
  const uint8_t* next = data;
  size_t left = size;
  int result = Z_OK;
  while (ok) {
    if (z.avail_in == 0 && left > 0) {
      const size_t piece = std::min<size_t>(left, size_t{1} << 30);
      z.next_in = const_cast<Bytef*>(next);
      z.avail_in = static_cast<uInt>(piece);
      next += piece;
      left -= piece;
    }
    z.avail_out = static_cast<uInt>(std::min<size_t>(bound - z.total_out, size_t{1} << 30));
    result = deflate(&z, left == 0 ? Z_FINISH : Z_NO_FLUSH);
    if (result == Z_STREAM_END) break;
    ok = result == Z_OK && z.avail_out > 0;
  }
  stream.size = ok ? z.total_out : 0;
  deflateEnd(&z);
  return stream;
}

}  // namespace rondix
