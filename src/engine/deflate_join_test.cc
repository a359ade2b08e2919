/*
 * Checks band-wise deflate. DeflateBands compresses data in bands and joins them into one zlib
 * stream, which must inflate through zlib's uncompress to exactly the input. This is tried for
 * several data kinds, sizes, levels and band counts. FindDeflateEnd must find where a raw deflate
 * stream ends, and refuse truncated input or a reserved block type.
 */
#include "engine/deflate_join.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/png_deflate.h"

namespace rondix {
namespace {

// Data that ends up in each kind of deflate block: stored (random), fixed codes (a few
// bytes), dynamic codes (text-like, long runs).
std::vector<uint8_t> Data(const std::string& kind, size_t size) {
  std::vector<uint8_t> data(size);
  // A linear congruential generator with a fixed seed gives the same data on every run.
  uint32_t state = 12345;
  for (size_t i = 0; i < size; ++i) {
    state = state * 1103515245u + 12345u;
    // Random bytes take the top byte of the state. Text picks one of the 20 characters of the
    // phrase. Runs switch among 0, 1 and 2 every 1000 bytes.
    if (kind == "random") data[i] = static_cast<uint8_t>(state >> 24);
    if (kind == "text") data[i] = static_cast<uint8_t>("the quick brown fox "[(state >> 20) % 20]);
    if (kind == "runs") data[i] = static_cast<uint8_t>((i / 1000) % 3);
  }
  return data;
}

std::vector<uint8_t> Inflate(const ZlibStream& stream, size_t expected) {
  // Any failure returns an empty vector, which never equals the test data, since the smallest case
  // holds 3 bytes.
  std::vector<uint8_t> out(expected + 16);
  uLongf size = static_cast<uLongf>(out.size());
  if (uncompress(out.data(), &size, stream.bytes.get(), static_cast<uLong>(stream.size)) != Z_OK) {
    return {};
  }
  out.resize(size);
  return out;
}

TEST(DeflateJoin, JoinedBandsDecodeToTheWholeData) {
  struct Case {
    const char* kind;
    size_t size;
  };
  const Case cases[] = {
      {"random", 300000}, {"text", 200000}, {"runs", 150000}, {"text", 7}, {"random", 3}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> data = Data(c.kind, c.size);
    for (const int level : {1, 6, 12}) {
      for (const int bands : {2, 3}) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.size) + " bytes, level " +
                     std::to_string(level) + ", " + std::to_string(bands) + " bands");
        const ZlibStream joined = DeflateBands(data.data(), data.size(), level, bands);
        ASSERT_GT(joined.size, 0u);
        EXPECT_TRUE(Inflate(joined, data.size()) == data);
      }
    }
  }
}

TEST(DeflateJoin, FindsTheEndOfAStream) {
  // A fixed-code block holding "a" ends after 3 + 8 + 7 bits; a stored block after its bytes.
  const ZlibStream whole =
      DeflateWithZlib(reinterpret_cast<const uint8_t*>("a"), 1, 6, Z_DEFAULT_STRATEGY);
  // Skips the 2-byte zlib header and the 4-byte Adler-32 trailer, leaving only the raw deflate
  // data. The single final block starts at bit 0.
  const auto end = FindDeflateEnd(whole.bytes.get() + 2, whole.size - 6);
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->lastBlockBit, 0u);
  EXPECT_EQ(end->endBit, 18u);
  // Byte 0x01 sets the final bit with stored type 00. It is followed by the little-endian length 2
  // and its complement, then the 2 data bytes: 7 bytes, or 56 bits.
  const uint8_t stored[] = {0x01, 0x02, 0x00, 0xFD, 0xFF, 'h', 'i'};
  const auto storedEnd = FindDeflateEnd(stored, sizeof stored);
  ASSERT_TRUE(storedEnd.has_value());
  EXPECT_EQ(storedEnd->endBit, 56u);
  // Cut short, or a reserved block type.
  EXPECT_FALSE(FindDeflateEnd(stored, 6).has_value());
  // 0x07 sets the final bit with block type 11, which deflate reserves.
  const uint8_t reserved[] = {0x07};
  EXPECT_FALSE(FindDeflateEnd(reserved, 1).has_value());
}

}  // namespace
}  // namespace rondix
