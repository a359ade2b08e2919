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

// Where each packet starts and which pixels it holds; the end is right after the last one.
TEST_F(RleCursorTest, StepsOverRunAndRawPackets) {
  // 1-byte pixels: a run of 3, a raw packet of 2, a run of 128.
  const int fd = Open({0x82, 7, 0x01, 8, 9, 0xFF, 5});
  RlePacketCursor packets(fd, 2, 9, 133, 1);
  struct Step {
    uint64_t at, before, done;
  };
  for (const Step step : {Step{2, 0, 3}, Step{4, 3, 5}, Step{7, 5, 133}}) {
    ASSERT_FALSE(packets.done());
    ASSERT_EQ(packets.Next(), TgaRefusal::None);
    EXPECT_EQ(packets.packetAt(), step.at);
    EXPECT_EQ(packets.pixelsBefore(), step.before);
    EXPECT_EQ(packets.pixelsDone(), step.done);
  }
  EXPECT_TRUE(packets.done());
  EXPECT_EQ(packets.pos(), 9u);
}

// Packets that do not fit their pixels or their bytes are refused, and the cursor stays.
TEST_F(RleCursorTest, RefusesWhatDoesNotFit) {
  struct Case {
    const char* what;
    Bytes packets;
    uint64_t end;  // past the two bytes in front
    uint64_t pixels;
    TgaRefusal refusal;
  };
  const Case cases[] = {
      {"no packet at all", {}, 0, 1, TgaRefusal::RleEndsEarly},
      {"a run past the last pixel", {0x86, 1}, 2, 5, TgaRefusal::RlePacketPastLastPixel},
      {"a raw packet past the last pixel",
       {0x06, 1, 2, 3, 4, 5, 6, 7},
       8,
       5,
       TgaRefusal::RlePacketPastLastPixel},
      {"a run without its pixel", {0x82}, 1, 3, TgaRefusal::RleEndsEarly},
      {"a raw packet cut short", {0x02, 1, 2}, 3, 3, TgaRefusal::RleEndsEarly},
      {"a packet past the end given", {0x02, 1, 2, 3}, 3, 3, TgaRefusal::RleEndsEarly},
      {"an end past the file", {0x02, 1}, 4, 3, TgaRefusal::RleEndsEarly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RlePacketCursor packets(Open(c.packets), 2, 2 + c.end, c.pixels, 1);
    EXPECT_EQ(packets.Next(), c.refusal);
    EXPECT_EQ(packets.pos(), 2u);
    EXPECT_EQ(packets.pixelsDone(), 0u);
    close(fd_);
    fd_ = -1;
  }
}

// Many more packets than the cursor buffers at once: each is found where it is.
TEST_F(RleCursorTest, WalksPacketsAcrossItsBuffer) {
  constexpr uint64_t kPackets = 100000;  // of one 2-byte pixel: 300000 bytes
  Bytes bytes;
  for (uint64_t i = 0; i < kPackets; ++i) bytes.insert(bytes.end(), {0x00, 1, 2});
  RlePacketCursor packets(Open(bytes), 2, 2 + bytes.size(), kPackets, 2);
  for (uint64_t i = 0; i < kPackets; ++i) {
    ASSERT_EQ(packets.Next(), TgaRefusal::None) << i;
    ASSERT_EQ(packets.packetAt(), 2 + 3 * i);
  }
  EXPECT_TRUE(packets.done());
  EXPECT_EQ(packets.pos(), 2 + bytes.size());
}

}  // namespace
}  // namespace rondix
