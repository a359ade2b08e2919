#include "engine/png_deflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

namespace rondix {
namespace {

constexpr size_t kWindow = 32768;

void PutBigEndian(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value >> 24);
  at[1] = static_cast<uint8_t>(value >> 16);
  at[2] = static_cast<uint8_t>(value >> 8);
  at[3] = static_cast<uint8_t>(value);
}

uint8_t* Allocate(size_t size) { return new (std::nothrow) uint8_t[size]; }

// One band as raw deflate: primed with the window before it; ends with a sync flush
// (byte aligned, not final) unless it is the last.
struct Band {
  const uint8_t* data = nullptr;
  size_t size = 0;
  const uint8_t* dictionary = nullptr;
  size_t dictionarySize = 0;
  bool last = false;
  std::unique_ptr<uint8_t[]> out;
  size_t outSize = 0;
  bool ok = false;
};

void CompressBand(Band& band, int level) {
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
  if (band.dictionarySize > 0) {
    deflateSetDictionary(&z, band.dictionary, static_cast<uInt>(band.dictionarySize));
  }
  const size_t bound = deflateBound(&z, band.size) + 16;
  band.out.reset(Allocate(bound));
  bool ok = band.out != nullptr;
  z.next_out = band.out.get();
  // zlib counts in 32 bits: feed big bands in pieces.
  const uint8_t* in = band.data;
  size_t left = band.size;
  while (ok) {
    const size_t piece = std::min<size_t>(left, size_t{1} << 30);
    z.next_in = const_cast<Bytef*>(in);
    z.avail_in = static_cast<uInt>(piece);
    in += piece;
    left -= piece;
    const int flush = left > 0 ? Z_NO_FLUSH : band.last ? Z_FINISH : Z_SYNC_FLUSH;
    z.avail_out = static_cast<uInt>(std::min<size_t>(bound - z.total_out, size_t{1} << 31));
    const int result = deflate(&z, flush);
    ok = flush == Z_FINISH ? result == Z_STREAM_END : result == Z_OK || result == Z_BUF_ERROR;
    if (left == 0) break;
  }
  band.outSize = z.total_out;
  band.ok = ok && (band.last || z.avail_in == 0);
  deflateEnd(&z);
}

uint8_t ZlibLevelFlag(int level) {
  // FLEVEL of the zlib header: 0 fastest, 1 fast, 2 default, 3 best; FCHECK makes
  // the header a multiple of 31.
  const int flevel = level <= 1 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
  const int cmf = 0x78;
  int flg = flevel << 6;
  flg += 31 - (cmf * 256 + flg) % 31;
  return static_cast<uint8_t>(flg);
}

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

ZlibStream DeflateBands(const uint8_t* data, size_t size, int level, int bands) {
  const size_t count = static_cast<size_t>(std::max(1, bands));
  std::vector<Band> parts(count);
  const size_t step = (size + count - 1) / count;
  for (size_t i = 0; i < count; ++i) {
    Band& band = parts[i];
    const size_t begin = std::min(size, i * step);
    band.data = data + begin;
    band.size = std::min(size, begin + step) - begin;
    band.dictionarySize = std::min(begin, kWindow);
    band.dictionary = data + begin - band.dictionarySize;
    band.last = i + 1 == count;
  }
  std::vector<std::thread> helpers;
  for (size_t i = 1; i < count; ++i) helpers.emplace_back(CompressBand, std::ref(parts[i]), level);
  CompressBand(parts[0], level);
  for (std::thread& helper : helpers) helper.join();

  ZlibStream stream;
  size_t total = 2 + 4;
  for (const Band& band : parts) {
    if (!band.ok) return stream;
    total += band.outSize;
  }
  stream.bytes.reset(Allocate(total));
  if (!stream.bytes) return stream;
  uint8_t* at = stream.bytes.get();
  *at++ = 0x78;
  *at++ = ZlibLevelFlag(level);
  for (const Band& band : parts) {
    std::memcpy(at, band.out.get(), band.outSize);
    at += band.outSize;
  }
  PutBigEndian(at, libdeflate_adler32(1, data, size));
  stream.size = total;
  return stream;
}

}  // namespace rondix
