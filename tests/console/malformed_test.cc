// Damaged and hostile files given to the real program: each fails with "Conversion stopped"
// and says what is wrong with it, nothing crashes, no output or temporary file is left, and
// an older output stays as it was.
#include <filesystem>
#include <random>

#include "console/console_fixture.h"
#include "tga/tga_refusal.h"

namespace rondix::console_test {
namespace {

using Bytes = std::vector<uint8_t>;

// Each damage turns the encoded good picture into a broken file and names the refusal expected on
// standard error; None means only the "too large for a step" prefix is checked.
struct Damage {
  const char* name;
  Bytes (*make)(const Bytes& good);
  TgaRefusal refusal;  // None: the file is sound but too big to decode whole
};

// Writes `v` little-endian, low byte first: 60000 (0xEA60) becomes 0x60 at `at` and 0xEA at `at +
// 1`.
void Put16(Bytes& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// A 16x16 run-length true-colour picture of one colour; the RLE damage ignores the good file it is
// given and cuts this one instead.
Bytes RleFile() {
  fixture::TgaDescription desc;
  desc.imageType = fixture::kTgaRleTrueColor;
  desc.width = 16;
  desc.height = 16;
  desc.pixels.assign(256, fixture::Rgba{10, 20, 30});
  return fixture::EncodeTga(desc);
}

const Damage kDamages[] = {
    {"truncated pixel data", [](const Bytes& g) { return Bytes(g.begin(), g.begin() + 30); },
     TgaRefusal::PixelDataTruncated},
    {"header only", [](const Bytes& g) { return Bytes(g.begin(), g.begin() + 18); },
     TgaRefusal::PixelDataTruncated},
    {"claims 65535x65535",
     [](const Bytes& g) {
       // The pixel data stays as it was while the header claims 65535 by 65535 pixels, so the
       // program stops on size rather than naming a refusal.
       Bytes b = g;
       Put16(b, fixture::tga_header::kWidth, 65535);
       Put16(b, fixture::tga_header::kHeight, 65535);
       return b;
     },
     TgaRefusal::None},
    {"colour map past the end",
     [](const Bytes& g) {
       // Makes the file colour-mapped with 60000 entries of 24 bits, 180000 bytes of map that the
       // expected refusal says run past the end.
       Bytes b = g;
       b[fixture::tga_header::kColorMapType] = 1;
       b[fixture::tga_header::kImageType] = 1;
       b[fixture::tga_header::kPixelDepth] = 8;
       Put16(b, fixture::tga_header::kColorMapLength, 60000);
       b[fixture::tga_header::kColorMapEntryBits] = 24;
       return b;
     },
     TgaRefusal::ColorMapPastEnd},
    {"RLE packets run past the end",
     [](const Bytes&) {
       Bytes b = RleFile();
       // Keeps the header and six bytes, then 0xFF: the high bit marks a repeat and the low seven
       // bits, 127, give a count of 128.
       b.resize(fixture::tga_header::kSize + 6);
       b.push_back(0xFF);  // a repeat packet of 128 pixels with no colour after it
       return b;
     },
     TgaRefusal::RleEndsEarly},
    {"random bytes",
     [](const Bytes&) {
       // The fixed seed gives the same 4096 bytes on every run, so the refusal they draw stays the
       // same.
       std::mt19937 random(7);
       Bytes b(4096);
       for (uint8_t& x : b) x = static_cast<uint8_t>(random());
       return b;
     },
     TgaRefusal::UnknownColorMapType},
};

class MalformedTest : public ConsoleTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(MalformedTest, FailsCleanlyAndKeepsTheOldOutput) {
  fixture::TgaDescription good = Picture();
  ASSERT_TRUE(fixture::WriteFileBytes(File("bad.tga"), GetParam().make(fixture::EncodeTga(good))));
  // A file already at the output's name; it must hold this text after the failed run.
  WriteText("bad.png", "an older picture");

  ProgramResult r = Run({"-q", "-i", "bad.tga"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.Lines(), std::vector<std::string>{"Conversion stopped"});
  const TgaRefusal refusal = GetParam().refusal;
  if (refusal != TgaRefusal::None) {
    EXPECT_EQ(r.err, "rondix: bad.tga: " + InvalidTgaReason(refusal) + "\n");
  } else {
    EXPECT_TRUE(r.err.starts_with("rondix: bad.tga: too large for a step")) << r.err;
  }

  std::ifstream old(File("bad.png"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "an older picture");
  // Any entry besides these three would be an output or a temporary file left behind.
  for (const auto& entry : std::filesystem::directory_iterator(scratch_.path())) {
    std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "bad.tga" || name == "bad.png" || name == "xdg") << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Damages, MalformedTest, ::testing::ValuesIn(kDamages),
                         [](const auto& param) {
                           // Test names take only letters, digits and underscores, so "claims
                           // 65535x65535" becomes "claims_65535x65535".
                           std::string name = param.param.name;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace rondix::console_test
