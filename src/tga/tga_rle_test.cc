#include "tga/tga_rle.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "support/tga_writer.h"

namespace rondix {
namespace {

using Bytes = std::vector<uint8_t>;

// The packets' bytes in a file of their own, behind two bytes of something else.
class RleCursorTest : public ::testing::Test {
 protected:
  int Open(const Bytes& packets) {
    Bytes bytes(2 + packets.size(), 0xAA);
    std::copy(packets.begin(), packets.end(), bytes.begin() + 2);
    const std::string path = folder_.File(std::to_string(++files_) + ".rle");
    EXPECT_TRUE(fixture::WriteFileBytes(path, bytes));
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    return fd_;
  }
  void TearDown() override {
    if (fd_ >= 0) close(fd_);
  }

  fixture::ScratchFolder folder_;
  int files_ = 0;
  int fd_ = -1;
};

// Every packet walked, in order.
std::vector<RlePacket> WalkAll(RlePacketCursor& cursor, TgaRefusal& refusal) {
  std::vector<RlePacket> packets;
  refusal = cursor.Walk([&](const RlePacket& packet) { packets.push_back(packet); });
  return packets;
}

// Where each packet starts and which pixels it holds; the end is right after the last one.
TEST_F(RleCursorTest, StepsOverRunAndRawPackets) {
  // 1-byte pixels: a run of 3, a raw packet of 2, a run of 128.
  RlePacketCursor cursor(Open({0x82, 7, 0x01, 8, 9, 0xFF, 5}), 2, 9, 133, 1);
  TgaRefusal refusal = TgaRefusal::None;
  const std::vector<RlePacket> packets = WalkAll(cursor, refusal);
  EXPECT_EQ(refusal, TgaRefusal::None);
  ASSERT_EQ(packets.size(), 3u);
  const RlePacket expected[] = {{2, 0, 3}, {4, 3, 2}, {7, 5, 128}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(packets[i].offset, expected[i].offset) << i;
    EXPECT_EQ(packets[i].pixelsBefore, expected[i].pixelsBefore) << i;
    EXPECT_EQ(packets[i].pixels, expected[i].pixels) << i;
  }
  EXPECT_EQ(cursor.end(), 9u);
}

// Packets that do not fit their pixels or their bytes are refused, and not passed on.
TEST_F(RleCursorTest, RefusesWhatDoesNotFit) {
  struct Case {
    const char* what;
    Bytes packets;
    uint64_t end;  // past the two bytes in front
    uint64_t pixels;
    TgaRefusal refusal;
    size_t passed;  // packets passed on before the refusal
  };
  const Case cases[] = {
      {"no packet at all", {}, 0, 1, TgaRefusal::RleEndsEarly, 0},
      {"a run past the last pixel", {0x86, 1}, 2, 5, TgaRefusal::RlePacketPastLastPixel, 0},
      {"a raw packet past the last pixel",
       {0x80, 9, 0x06, 1, 2, 3, 4, 5, 6, 7},
       10,
       5,
       TgaRefusal::RlePacketPastLastPixel,
       1},
      {"a run without its pixel", {0x82}, 1, 3, TgaRefusal::RleEndsEarly, 0},
      {"a raw packet cut short", {0x80, 9, 0x02, 1, 2}, 5, 4, TgaRefusal::RleEndsEarly, 1},
      {"a packet past the end given", {0x02, 1, 2, 3}, 3, 3, TgaRefusal::RleEndsEarly, 0},
      {"an end past the file", {0x02, 1}, 4, 3, TgaRefusal::RleEndsEarly, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RlePacketCursor cursor(Open(c.packets), 2, 2 + c.end, c.pixels, 1);
    TgaRefusal refusal = TgaRefusal::None;
    EXPECT_EQ(WalkAll(cursor, refusal).size(), c.passed);
    EXPECT_EQ(refusal, c.refusal);
    close(fd_);
    fd_ = -1;
  }
}

// Many more packets than the cursor buffers at once: each is found where it is.
TEST_F(RleCursorTest, WalksPacketsAcrossItsBuffer) {
  constexpr uint64_t kPackets = 100000;  // of one 2-byte pixel: 300000 bytes
  Bytes bytes;
  for (uint64_t i = 0; i < kPackets; ++i) bytes.insert(bytes.end(), {0x00, 1, 2});
  RlePacketCursor cursor(Open(bytes), 2, 2 + bytes.size(), kPackets, 2);
  TgaRefusal refusal = TgaRefusal::None;
  const std::vector<RlePacket> packets = WalkAll(cursor, refusal);
  EXPECT_EQ(refusal, TgaRefusal::None);
  ASSERT_EQ(packets.size(), kPackets);
  for (uint64_t i = 0; i < kPackets; ++i) {
    ASSERT_EQ(packets[i].offset, 2 + 3 * i);
    ASSERT_EQ(packets[i].pixelsBefore, i);
  }
  EXPECT_EQ(cursor.end(), 2 + bytes.size());
}

}  // namespace
}  // namespace rondix
