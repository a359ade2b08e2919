// Pictures that no step needs whole go from the TGA file to the PNG row by row: their memory
// does not grow with them, and the pixel limit, which guards the whole bitmap, lets them by.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "console/console_fixture.h"
#include "image/bitmap.h"
#include "support/scoped_env.h"

namespace rondix::console_test {
namespace {

constexpr rlim_t kMiB = rlim_t{1} << 20;

// 6000 x 4000: 72 MB as a 24-bit bitmap, more than the 64 MiB the program may map in all.
constexpr unsigned kWidth = 6000;
constexpr unsigned kHeight = 4000;

fixture::Rgba RunColour(unsigned run, unsigned y) {
  return {static_cast<uint8_t>(run * 5 + y), static_cast<uint8_t>(y * 3),
          static_cast<uint8_t>(run * 40)};
}

class StreamingTest : public ConsoleTest {
 protected:
  StreamingTest() { mkdir(File("out").c_str(), 0700); }

  // Runs the program with its address space capped at `cap` bytes.
  ProgramResult RunWithin(const std::vector<std::string>& args, rlim_t cap) {
    Program program(args, scratch_.path(), xdg_, false, RONDIX_EXE, cap);
    return program.Finish();
  }

  // Every pixel of the written PNG is the run colour it was given.
  void ExpectRuns(const std::string& png) {
    Bitmap image(FreeImage_Load(FIF_PNG, png.c_str(), 0));
    ASSERT_TRUE(image);
    ASSERT_EQ(image.width(), kWidth);
    ASSERT_EQ(image.height(), kHeight);
    ASSERT_EQ(image.bpp(), 24u);
    for (unsigned y = 0; y < kHeight; ++y) {
      const BYTE* line = FreeImage_GetScanLine(image.get(), static_cast<int>(kHeight - 1 - y));
      for (unsigned x = 0; x < kWidth; ++x, line += 3) {
        const fixture::Rgba c = RunColour(x / 128, y);
        if (line[FI_RGBA_RED] != c.r || line[FI_RGBA_GREEN] != c.g || line[FI_RGBA_BLUE] != c.b) {
          FAIL() << "pixel " << x << ", " << y;
        }
      }
    }
  }
};

TEST_F(StreamingTest, APictureOverThePixelLimitGoesThroughInBoundedMemory) {
  ASSERT_TRUE(fixture::WriteRunsTga(File("big.tga"), kWidth, kHeight, RunColour));
  const long cores = sysconf(_SC_NPROCESSORS_ONLN);
  struct Case {
    const char* compression;
    rlim_t cap;  // stored: a few rows; compressed: the bands each core works on
  } cases[] = {
      {"none", 64 * kMiB},
      {"zlib6", 64 * kMiB + static_cast<rlim_t>(cores > 0 ? cores : 1) * 32 * kMiB},
  };
  const fixture::ScopedEnv limit("RONDIX_MAX_PIXELS", "1000000");
  // glibc reserves 64 MiB of address space for each extra malloc arena, and how many it
  // makes depends on how the threads meet: one arena keeps the cap about our own memory.
  const fixture::ScopedEnv arenas("MALLOC_ARENA_MAX", "1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.compression);
    const std::string level = std::string("--png-compression=") + c.compression;
    const ProgramResult r = RunWithin({"-q", "-i", "big.tga", "-o", File("out"), level}, c.cap);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ExpectRuns(File("out/big.png"));
  }
}

// The cap above is below what the whole picture needs: taken as a bitmap, it cannot be
// converted within it, and over the pixel limit it is refused at once.
TEST_F(StreamingTest, TheBitmapPathCouldNotDoIt) {
  ASSERT_TRUE(fixture::WriteRunsTga(File("big.tga"), kWidth, kHeight, RunColour));
  const fixture::ScopedEnv bitmapOnly("RONDIX_STREAM", "0");
  ProgramResult r = RunWithin({"-q", "-i", "big.tga", "-o", File("out")}, 64 * kMiB);
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(Exists(File("out/big.png")));

  const fixture::ScopedEnv limit("RONDIX_MAX_PIXELS", "1000000");
  r = Run({"-q", "-i", "big.tga", "-o", File("out")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("larger than the pixel limit"), std::string::npos) << r.err;
  EXPECT_FALSE(Exists(File("out/big.png")));
}

// A step that needs the whole picture takes the bitmap path, where the limit holds.
TEST_F(StreamingTest, StepsThatNeedTheWholePictureKeepThePixelLimit) {
  ASSERT_TRUE(fixture::WriteRunsTga(File("big.tga"), 600, 400, RunColour));
  const fixture::ScopedEnv limit("RONDIX_MAX_PIXELS", "100000");
  ProgramResult r = Run({"-q", "-i", "big.tga", "-o", File("out"), "--flip-vertical"});
  EXPECT_EQ(r.status, 1);
  // A sound file: the reason is its size, not its form.
  EXPECT_EQ(r.err,
            "rondix: big.tga: too large for a step that needs the whole picture: 600x400 pixels, "
            "larger than the pixel limit of 100000 (RONDIX_MAX_PIXELS)\n");
  r = Run({"-q", "-i", "big.tga", "-o", File("out"), "--greyscale", "--invert"});
  EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
}  // namespace rondix::console_test
