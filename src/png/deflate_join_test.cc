/*
 * Checks that deflate streams joined with MakeJoinable decode as one. Data is cut into parts, each
 * part is compressed on its own by libdeflate, every part but the last is made joinable, and the
 * parts are concatenated and inflated by zlib. A second test checks the bit positions
 * FindDeflateEnd reports and its refusal of cut-short input and a reserved block type.
 */
#include "png/deflate_join.h"

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

namespace rondix {
namespace {

// Data that ends up in each kind of deflate block: stored (random), fixed codes (a few
// bytes), dynamic codes (text-like, long runs).
std::vector<uint8_t> Data(const std::string& kind, size_t size) {
  std::vector<uint8_t> data(size);
  uint32_t state = 12345;
  for (size_t i = 0; i < size; ++i) {
    // A fixed-seed linear congruential step, so every run gets the same bytes; the "random" kind
    // takes its top 8 bits.
    state = state * 1103515245u + 12345u;
    if (kind == "random") data[i] = static_cast<uint8_t>(state >> 24);
    if (kind == "text") data[i] = static_cast<uint8_t>("the quick brown fox "[(state >> 20) % 20]);
    if (kind == "runs") data[i] = static_cast<uint8_t>((i / 1000) % 3);
  }
  return data;
}

// Each part compressed on its own by libdeflate, all but the last made joinable.
std::vector<uint8_t> CompressInParts(const std::vector<uint8_t>& data, int level, size_t parts) {
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
  std::vector<uint8_t> joined;
  // Rounded up, so the last part may be shorter: 7 bytes in 3 parts gives a step of 3 and parts of
  // 3, 3 and 1 bytes.
  const size_t step = (data.size() + parts - 1) / parts;
  for (size_t begin = 0; begin < data.size(); begin += step) {
    const size_t size = std::min(step, data.size() - begin);
    // The extra 8 bytes leave room for the at most 5 bytes MakeJoinable adds.
    std::vector<uint8_t> out(libdeflate_deflate_compress_bound(compressor, size) + 8);
    size_t written =
        libdeflate_deflate_compress(compressor, data.data() + begin, size, out.data(), out.size());
    if (written == 0 ||
        (begin + size < data.size() && !MakeJoinable(out.data(), written, out.size()))) {
      joined.clear();
      break;
    }
    joined.insert(joined.end(), out.begin(), out.begin() + static_cast<ptrdiff_t>(written));
  }
  libdeflate_free_compressor(compressor);
  return joined;
}

std::vector<uint8_t> Inflate(const std::vector<uint8_t>& raw, size_t expected) {
  // Room beyond `expected` lets surplus output come back and fail the comparison instead of
  // stopping inflate short.
  std::vector<uint8_t> out(expected + 16);
  z_stream z{};
  // Negative window bits: raw deflate, without zlib header or checksum.
  inflateInit2(&z, -15);
  z.next_in = const_cast<Bytef*>(raw.data());
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const bool ended = inflate(&z, Z_FINISH) == Z_STREAM_END;
  out.resize(z.total_out);
  // Unused input would mean bytes after the final block.
  const bool everything = z.avail_in == 0;
  inflateEnd(&z);
  return ended && everything ? out : std::vector<uint8_t>{};
}

TEST(DeflateJoin, JoinedPartsDecodeToTheWholeData) {
  struct Case {
    const char* kind;
    size_t size;
  };
  const Case cases[] = {
      {"random", 300000}, {"text", 200000}, {"runs", 150000}, {"text", 7}, {"random", 3}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> data = Data(c.kind, c.size);
    for (const int level : {1, 6, 12}) {
      for (const size_t parts : {size_t{2}, size_t{3}}) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.size) + " bytes, level " +
                     std::to_string(level) + ", " + std::to_string(parts) + " parts");
        const std::vector<uint8_t> joined = CompressInParts(data, level, parts);
        ASSERT_FALSE(joined.empty());
        EXPECT_TRUE(Inflate(joined, data.size()) == data);
      }
    }
  }
}

TEST(DeflateJoin, FindsTheEndOfAStream) {
  // A fixed-code block holding "a" ends after 3 + 8 + 7 bits; a stored block after its bytes.
  uint8_t fixed[16];
  z_stream z{};
  deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>("a"));
  z.avail_in = 1;
  z.next_out = fixed;
  z.avail_out = sizeof fixed;
  ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  const auto end = FindDeflateEnd(fixed, z.total_out);
  deflateEnd(&z);
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->lastBlockBit, 0u);
  // 3 header bits, the 8-bit fixed code for 'a', then the 7-bit end code: 3 + 8 + 7 = 18.
  EXPECT_EQ(end->endBit, 18u);
  // Final stored block: length 2, its complement 0xFFFD, two bytes of data; 7 bytes end at bit 56.
  const uint8_t stored[] = {0x01, 0x02, 0x00, 0xFD, 0xFF, 'h', 'i'};
  const auto storedEnd = FindDeflateEnd(stored, sizeof stored);
  ASSERT_TRUE(storedEnd.has_value());
  EXPECT_EQ(storedEnd->endBit, 56u);
  // Cut short, or a reserved block type.
  EXPECT_FALSE(FindDeflateEnd(stored, 6).has_value());
  // Bits 0 to 2 all set: final flag, then block type 3.
  const uint8_t reserved[] = {0x07};
  EXPECT_FALSE(FindDeflateEnd(reserved, 1).has_value());
}

}  // namespace
}  // namespace rondix
