/*
 * Builds a zlib stream (two header bytes, deflate data, big-endian Adler-32) from a buffer in
 * memory, in three ways. DeflateWhole makes one libdeflate call. DeflateBands splits the data into
 * equal bands, compresses each on its own thread into a region of one shared buffer, makes every
 * band but the last joinable, then packs the regions together and combines their checksums.
 * DeflateWithZlib feeds zlib in pieces. Each of them returns size 0 on failure.
 */
#include "engine/png_deflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "engine/deflate_join.h"
#include "engine/side_by_side.h"

namespace rondix {
namespace {

// nothrow gives null when memory runs out, so callers report failure as size 0 and nothing is
// thrown.
uint8_t* Allocate(size_t size) { return new (std::nothrow) uint8_t[size]; }

void PutBigEndian(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value >> 24);
  at[1] = static_cast<uint8_t>(value >> 16);
  at[2] = static_cast<uint8_t>(value >> 8);
  at[3] = static_cast<uint8_t>(value);
}

// FLEVEL of the zlib header (0 fastest .. 3 best) with FCHECK making it a multiple of 31.
uint8_t ZlibHeaderFlags(int level) {
  // Levels 0 and 1 map to 0, 2 to 5 map to 1, 6 maps to 2, and 7 or more map to 3. For level 6,
  // flg is 0x80; 0x7880 % 31 = 3, so the byte is 0x80 + 28 = 0x9C, giving the header 0x78 0x9C.
  const int flevel = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
  const int flg = flevel << 6;
  return static_cast<uint8_t>(flg + 31 - (0x78 * 256 + flg) % 31);
}

// One band, compressed into its own region of the output.
struct Band {
  const uint8_t* data;
  size_t size;
  uint8_t* out;
  size_t capacity;
  bool last;
  size_t outSize = 0;
  uint32_t adler = 1;
  bool ok = false;
};

void CompressBand(Band& band, int level) {
  // Each band gets its own compressor because it runs on its own thread.
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
  if (compressor == nullptr) return;
  band.outSize =
      libdeflate_deflate_compress(compressor, band.data, band.size, band.out, band.capacity);
  libdeflate_free_compressor(compressor);
  // This is the checksum of the band alone. It is merged with the others in order afterwards.
  band.adler = libdeflate_adler32(1, band.data, band.size);
  // Every band but the last must be made joinable within its region's capacity. An empty result or
  // a failed join leaves ok false.
  band.ok = band.outSize > 0 && (band.last || MakeJoinable(band.out, band.outSize, band.capacity));
}

}  // namespace

ZlibStream DeflateWhole(const uint8_t* data, size_t size, int level) {
  ZlibStream stream;
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
  if (compressor == nullptr) return stream;
  const size_t bound = libdeflate_zlib_compress_bound(compressor, size);
  stream.bytes.reset(Allocate(bound));
  if (stream.bytes) {
    // The size stays 0 when allocation fails or the data does not fit the bound.
    stream.size = libdeflate_zlib_compress(compressor, data, size, stream.bytes.get(), bound);
  }
  libdeflate_free_compressor(compressor);
  return stream;
}

ZlibStream DeflateBands(const uint8_t* data, size_t size, int level, int bands) {
  ZlibStream stream;
  libdeflate_compressor* sizer = libdeflate_alloc_compressor(level);
  if (sizer == nullptr) return stream;
  const size_t count = static_cast<size_t>(bands < 1 ? 1 : bands);
  // The step is rounded up. Size 10 with 3 bands gives [0,4), [4,8) and [8,10). Size 2 with 3
  // bands leaves an empty last band.
  const size_t step = (size + count - 1) / count;
  std::vector<Band> parts;
  // Room for the two header bytes and the four-byte checksum.
  size_t total = 2 + 4;
  for (size_t i = 0; i < count; ++i) {
    const size_t begin = std::min(size, i * step);
    const size_t length = std::min(size, begin + step) - begin;
    const size_t capacity = libdeflate_deflate_compress_bound(sizer, length) + 8;
    parts.push_back({data + begin, length, nullptr, capacity, i + 1 == count});
    total += capacity;
  }
  libdeflate_free_compressor(sizer);
  // One buffer with room for every band; only the pages written are ever touched.
  stream.bytes.reset(Allocate(total));
  if (!stream.bytes) return stream;
  // Regions start after the header, so the first band already sits in its final place.
  uint8_t* region = stream.bytes.get() + 2;
  for (Band& band : parts) {
    band.out = region;
    region += band.capacity;
  }
  // Every band is finished before any of them is read below.
  SideBySide(count, [&](size_t i) { CompressBand(parts[i], level); });

  uint8_t* at = stream.bytes.get();
  *at++ = 0x78;
  *at++ = ZlibHeaderFlags(level);
  uint32_t adler = 1;
  for (const Band& band : parts) {
    // One failed band empties the whole result, and the buffer is freed with the returned stream.
    if (!band.ok) return ZlibStream{};
    // Each band moves down to follow the previous one. Source and destination may overlap, so
    // memmove is used.
    std::memmove(at, band.out, band.outSize);
    at += band.outSize;
    adler =
        static_cast<uint32_t>(adler32_combine(adler, band.adler, static_cast<z_off_t>(band.size)));
  }
  PutBigEndian(at, adler);
  stream.size = static_cast<size_t>(at + 4 - stream.bytes.get());
  return stream;
}

ZlibStream DeflateWithZlib(const uint8_t* data, size_t size, int level, int strategy) {
  ZlibStream stream;
  z_stream z{};
  // A window of 15 gives the zlib wrapper. The sizes are limited by deflateBound of the whole
  // input.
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
      // Pieces of 1 GiB fit zlib's 32-bit counters. Z_FINISH is passed only once the last piece is
      // handed over.
      const size_t piece = std::min<size_t>(left, size_t{1} << 30);
      z.next_in = const_cast<Bytef*>(next);
      z.avail_in = static_cast<uInt>(piece);
      next += piece;
      left -= piece;
    }
    z.avail_out = static_cast<uInt>(std::min<size_t>(bound - z.total_out, size_t{1} << 30));
    result = deflate(&z, left == 0 ? Z_FINISH : Z_NO_FLUSH);
    if (result == Z_STREAM_END) break;
    // Any result other than Z_OK, or output that fills its room, ends the loop with size 0.
    ok = result == Z_OK && z.avail_out > 0;
  }
  stream.size = ok ? z.total_out : 0;
  deflateEnd(&z);
  return stream;
}

}  // namespace rondix
