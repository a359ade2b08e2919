/*
 * Exercises InspectTarga and the loaders on Targa files built with the fixture encoder.
 * Well-formed files must pass and go to FreeImage. A table of hand-damaged byte strings must each
 * be refused with one exact TgaRefusal and give no image. Huge size claims are checked in a child
 * process whose address space is capped. The pixel limit and its environment override, header
 * facts and random damage are tested last. Every test writes its bytes through Write, which gives
 * each file a fresh numbered name in the scratch folder.
 */
#include "tga/tga_probe.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <vector>

#include "support/tga_writer.h"
#include "tga/tga_load.h"

namespace rondix {
namespace {

using Bytes = std::vector<uint8_t>;
using fixture::Rgba;
using fixture::TgaDescription;
namespace header = fixture::tga_header;

// Stores the low 16 bits of value little-endian, as Targa header fields are kept: 200 becomes C8
// 00 and 65535 becomes FF FF.
void Set16(Bytes& bytes, size_t at, unsigned value) {
  bytes[at] = static_cast<uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// A 4 x 3 true-colour fixture whose twelve pixels differ only in red, stepping by 20 from 0 to
// 220; the other header fields come from TgaDescription's defaults.
TgaDescription Colour24() {
  TgaDescription desc;
  desc.width = 4;
  desc.height = 3;
  for (int i = 0; i < 12; ++i) desc.pixels.push_back(Rgba{static_cast<uint8_t>(20 * i), 7, 9});
  return desc;
}

// 5 x 1 8-bit grey, RLE: a run of three, then a raw packet of two (6 bytes of packets).
TgaDescription GreyRle() {
  TgaDescription desc;
  desc.imageType = fixture::kTgaRleGrey;
  desc.pixelDepth = 8;
  desc.width = 5;
  desc.height = 1;
  desc.pixels = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  return desc;
}

// A 2 x 2 colour-mapped fixture: 8-bit indices 0, 1, 1, 0 into a two-entry map of red and green.
TgaDescription Mapped() {
  TgaDescription desc;
  desc.imageType = fixture::kTgaColorMapped;
  desc.pixelDepth = 8;
  desc.width = 2;
  desc.height = 2;
  desc.colorMap = {{255, 0, 0}, {0, 255, 0}};
  desc.indices = {0, 1, 1, 0};
  return desc;
}

class TgaInspectTest : public ::testing::Test {
 protected:
  // Numbers files 1.tga, 2.tga and so on, so no test overwrites a file it still uses. A failed
  // write is reported but does not stop the test.
  std::string Write(const Bytes& bytes) {
    const std::string path = folder_.File(std::to_string(++count_) + ".tga");
    EXPECT_TRUE(fixture::WriteFileBytes(path, bytes));
    return path;
  }

  fixture::ScratchFolder folder_;
  int count_ = 0;
};

TEST_F(TgaInspectTest, FixturesPass) {
  for (const TgaDescription& desc : {Colour24(), GreyRle(), Mapped()}) {
    const TgaInfo info = InspectTarga(Write(fixture::EncodeTga(desc)), kDefaultMaxPixels);
    EXPECT_TRUE(info.ok) << info.failReason();
    EXPECT_EQ(info.decoder, TgaDecoder::FreeImage);
  }
  // No ID field and no colour map, so the pixel data starts right after the 18-byte header.
  const TgaInfo rle = InspectTarga(Write(fixture::EncodeTga(GreyRle())), kDefaultMaxPixels);
  EXPECT_EQ(rle.pixelDataOffset, 18u);
  // The run packet is a header byte plus one pixel (2 bytes) and the raw packet a header byte plus
  // two pixels (3 bytes), so the data ends at byte 23.
  EXPECT_EQ(rle.pixelDataEnd, 18u + 2 + 3);
}

// Broken files: each is refused by the inspection for what is wrong with it, and LoadTarga
// gives no image.
TEST_F(TgaInspectTest, MalformedFilesFail) {
  struct Case {
    const char* what;
    Bytes bytes;
    TgaRefusal refusal;
  };
  std::vector<Case> cases;
  const Bytes colour = fixture::EncodeTga(Colour24());
  const Bytes rle = fixture::EncodeTga(GreyRle());
  const Bytes mapped = fixture::EncodeTga(Mapped());
  // Takes the bytes by value, so each case changes its own copy and the shared encodings stay
  // intact for later cases.
  auto with = [](Bytes bytes, auto change) {
    change(bytes);
    return bytes;
  };

  cases.push_back({"empty file", {}, TgaRefusal::EmptyFile});
  cases.push_back(
      {"ten bytes", Bytes(colour.begin(), colour.begin() + 10), TgaRefusal::ShorterThanHeader});
  // Keeps only the 18-byte header: every header field is valid, but not one pixel byte follows.
  cases.push_back(
      {"header only", Bytes(colour.begin(), colour.begin() + 18), TgaRefusal::PixelDataTruncated});
  cases.push_back(
      {"one byte short", Bytes(colour.begin(), colour.end() - 1), TgaRefusal::PixelDataTruncated});
  // Dropping the last byte cuts the second pixel of the raw packet.
  cases.push_back(
      {"RLE cut inside a raw packet", Bytes(rle.begin(), rle.end() - 1), TgaRefusal::RleEndsEarly});
  // 18 + 2 + 1 keeps the whole run packet but only the header byte of the raw packet.
  cases.push_back({"RLE cut after a packet header", Bytes(rle.begin(), rle.begin() + 18 + 2 + 1),
                   TgaRefusal::RleEndsEarly});
  // 5 x 1 at 8 bits has 3 bytes of row padding: a packet 2 pixels too long would still pass
  // FreeImage's own check and write past the bitmap.
  cases.push_back({"run packet past the last pixel", with(rle, [](Bytes& b) { b[18] = 0x80 | 6; }),
                   TgaRefusal::RlePacketPastLastPixel});
  // A raw packet header of 6 announces 6 + 1 = 7 pixels, and seven bytes follow, so the packet is
  // complete but covers more than the 5 pixels of the image.
  cases.push_back({"raw packet past the last pixel",
                   with(rle,
                        [](Bytes& b) {
                          b.resize(18);
                          b.push_back(6);
                          b.insert(b.end(), 7, 0x11);
                        }),
                   TgaRefusal::RlePacketPastLastPixel});
  cases.push_back({"colour-mapped without a map",
                   with(mapped, [](Bytes& b) { b[header::kColorMapType] = 0; }),
                   TgaRefusal::ColorMappedWithoutMap});
  // Two hundred entries need far more bytes than this small file holds.
  cases.push_back({"colour map longer than the file",
                   with(mapped, [](Bytes& b) { Set16(b, header::kColorMapLength, 200); }),
                   TgaRefusal::ColorMapPastEnd});
  cases.push_back({"empty colour map",
                   with(mapped, [](Bytes& b) { Set16(b, header::kColorMapLength, 0); }),
                   TgaRefusal::EmptyColorMap});
  cases.push_back({"8-bit colour map entries",
                   with(mapped, [](Bytes& b) { b[header::kColorMapEntryBits] = 8; }),
                   TgaRefusal::ColorMapEntrySize});
  cases.push_back({"colour map type 2",
                   with(colour, [](Bytes& b) { b[header::kColorMapType] = 2; }),
                   TgaRefusal::UnknownColorMapType});
  // Type 0 declares that the file holds no image at all, which gets its own refusal apart from
  // unknown types.
  cases.push_back({"image type 0 (no data)",
                   with(colour, [](Bytes& b) { b[header::kImageType] = 0; }),
                   TgaRefusal::NoImageData});
  cases.push_back({"image type 4", with(colour, [](Bytes& b) { b[header::kImageType] = 4; }),
                   TgaRefusal::UnsupportedImageType});
  cases.push_back({"image type 32 (Huffman)",
                   with(colour, [](Bytes& b) { b[header::kImageType] = 32; }),
                   TgaRefusal::UnsupportedImageType});
  cases.push_back({"8-bit true colour", with(colour, [](Bytes& b) { b[header::kPixelDepth] = 8; }),
                   TgaRefusal::TrueColourDepth});
  // Colour24 stores 24-bit pixels, so relabelling it as uncompressed grey gives a depth that grey
  // does not allow.
  cases.push_back({"24-bit grey", with(colour, [](Bytes& b) { b[header::kImageType] = 3; }),
                   TgaRefusal::GreyscaleDepth});
  cases.push_back({"12-bit pixels", with(colour, [](Bytes& b) { b[header::kPixelDepth] = 12; }),
                   TgaRefusal::TrueColourDepth});
  cases.push_back({"24-bit indices", with(mapped, [](Bytes& b) { b[header::kPixelDepth] = 24; }),
                   TgaRefusal::ColorMapIndexDepth});
  cases.push_back({"width 0", with(colour, [](Bytes& b) { Set16(b, header::kWidth, 0); }),
                   TgaRefusal::EmptyImage});
  cases.push_back({"height 0", with(colour, [](Bytes& b) { Set16(b, header::kHeight, 0); }),
                   TgaRefusal::EmptyImage});
  // 65535 x 65535 is 4,294,836,225 pixels. The case expects the pixel-limit refusal even though
  // the file is also far too short for that many pixels.
  cases.push_back({"65535 x 65535 in a few bytes",
                   with(colour,
                        [](Bytes& b) {
                          Set16(b, header::kWidth, 65535);
                          Set16(b, header::kHeight, 65535);
                        }),
                   TgaRefusal::OverPixelLimit});
  // Cut to 40 bytes, a 200-byte ID field overruns the end. The refusal expected for this is the
  // one that names the colour map.
  cases.push_back({"ID field past the end",
                   with(Bytes(colour.begin(), colour.begin() + 40),
                        [](Bytes& b) { b[header::kIdLength] = 200; }),
                   TgaRefusal::ColorMapPastEnd});
  TgaDescription tail = Colour24();
  tail.attributesType = 3;
  const Bytes withTail = fixture::EncodeTga(tail);
  // The footer ends the file, and its first four bytes hold the extension area offset,
  // little-endian.
  const size_t footerAt = withTail.size() - fixture::kTgaFooterSize;
  cases.push_back({"extension area past the end",
                   with(withTail, [&](Bytes& b) { b[footerAt + 1] = 0x7F; }),
                   TgaRefusal::ExtensionAreaOutside});
  cases.push_back({"extension area inside the header",
                   with(withTail,
                        [&](Bytes& b) {
                          // Offset 4 puts the extension area inside the 18-byte header.
                          b[footerAt] = 4;
                          b[footerAt + 1] = 0;
                        }),
                   TgaRefusal::ExtensionAreaOutside});
  // Moving the offset 10 bytes later makes the extension area run into the footer that follows it.
  cases.push_back({"extension area overlapping the footer",
                   with(withTail, [&](Bytes& b) { b[footerAt] += 10; }),
                   TgaRefusal::ExtensionAreaOutside});
  TgaDescription stamped = Colour24();
  stamped.attributesType = 0;
  // Width 64 and height 64 at 3 bytes a pixel claim 12,288 bytes of stamp, but only three follow.
  stamped.postageStamp = {64, 64, 1, 2, 3};  // claims 64 x 64 x 3 bytes, holds 3
  cases.push_back({"postage stamp larger than its data", fixture::EncodeTga(stamped),
                   TgaRefusal::PostageStampRunsPast});
  // A stamp offset whose size bytes lie in the footer or past the end: FreeImage reads them
  // anyway (found by fuzzing: it then asked for an allocation of 2^64 - 1 bytes).
  TgaDescription unstamped = Colour24();
  unstamped.attributesType = 0;
  const Bytes withArea = fixture::EncodeTga(unstamped);
  // The stamp offset is the 4-byte field at byte 486 of the extension area, which sits just before
  // the footer.
  const size_t stampOffsetAt =
      withArea.size() - fixture::kTgaFooterSize - fixture::kTgaExtensionSize + 486;
  // Three offsets: one byte before the footer, so the stamp's size bytes fall in the footer; 8
  // bytes from the end, inside the footer; and far past the end of the file.
  for (uint32_t at : {uint32_t(withArea.size() - fixture::kTgaFooterSize - 1),
                      uint32_t(withArea.size() - 8), uint32_t{100000}}) {
    cases.push_back({"postage stamp outside the data",
                     with(withArea,
                          [&](Bytes& b) {
                            // Writes the offset little-endian into the four bytes of the field.
                            for (size_t i = 0; i < 4; ++i)
                              b[stampOffsetAt + i] = static_cast<uint8_t>(at >> (8 * i));
                          }),
                     TgaRefusal::PostageStampOutside});
  }
  // The header plus the signature with its terminating NUL is far too short for a footer that
  // begins after the header.
  Bytes tiny(colour.begin(), colour.begin() + 18);
  const char signature[] = "TRUEVISION-XFILE.";
  tiny.insert(tiny.end(), signature, signature + sizeof signature);
  cases.push_back({"footer overlapping the header", tiny, TgaRefusal::FooterOverlapsHeader});
  // Byte 1, the colour map type, is 'P' here, so a PNG stops at the first header check.
  cases.push_back({"PNG signature",
                   {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D',
                    'R',  0,   0,   0,   1,    0,    0,    0,    1, 8, 2, 0,  0,   0},
                   TgaRefusal::UnknownColorMapType});

  // Each broken file must also give no image through LoadTarga, not just a refusal from the
  // inspection.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Write(c.bytes);
    const TgaInfo info = InspectTarga(path, kDefaultMaxPixels);
    EXPECT_FALSE(info.ok);
    EXPECT_EQ(info.refusal, c.refusal) << info.failReason();
    EXPECT_EQ(LoadTarga(path, kDefaultMaxPixels), nullptr);
  }
  // Both a directory and a file that does not exist must fail at opening, before any byte is read.
  for (const std::string& path : {folder_.path(), folder_.File("missing.tga")}) {
    const TgaInfo info = InspectTarga(path, kDefaultMaxPixels);
    EXPECT_FALSE(info.ok);
    EXPECT_EQ(info.refusal, TgaRefusal::CannotOpen) << info.failReason();
  }
}

// Sanitizer builds reserve terabytes of address space for their own books: no cap fits them.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kCanCapAddressSpace = false;
#else
// When false, the child runs without the cap but still makes every other check.
constexpr bool kCanCapAddressSpace = true;
#endif

// Lets this process map at most `extra` bytes beyond what it has mapped now.
bool CapAddressSpace(size_t extra) {
  // The first field of /proc/self/statm is the total program size in pages. A failed read leaves
  // 0, and the cap is then not set.
  size_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  if (pages == 0) return false;
  const rlim_t cap = pages * static_cast<size_t>(sysconf(_SC_PAGESIZE)) + extra;
  // The soft and hard limits are equal, so the process cannot raise them again.
  const rlimit limit{cap, cap};
  return setrlimit(RLIMIT_AS, &limit) == 0;
}

// A global, because the handler given to FreeImage_SetOutputMessage is a lambda without captures,
// which converts to a plain function pointer.
int freeImageMessages = 0;

// Run in a child that cannot map the claimed gigabytes: ends it with 0 when the file is
// refused every way in, by the inspection, before any decoder is asked (FreeImage says
// nothing); otherwise names what failed and ends it with 1.
[[noreturn]] void RefuseWithoutAllocating(const std::string& path) {
  // No pixel limit, so only the checks against the file's length can refuse these files.
  const uint64_t unlimited = UINT64_MAX;
  bool ok = true;
  // Reports every failed check, not only the first, before the child exits.
  auto check = [&ok](bool holds, const char* what) {
    if (!holds) std::fprintf(stderr, "failed: %s\n", what);
    ok = ok && holds;
  };
  // Allows 256 MiB more than the child has already mapped: far less than the gigabytes the files
  // claim.
  if (kCanCapAddressSpace) check(CapAddressSpace(size_t{256} << 20), "address space cap");
  FreeImage_SetOutputMessage([](FREE_IMAGE_FORMAT, const char*) { ++freeImageMessages; });
  check(!InspectTarga(path, unlimited).ok, "the inspection refuses");
  // inspected false means LoadTargaFile stopped at the inspection and asked no decoder.
  const LoadedTarga loaded = LoadTargaFile(path, unlimited);
  check(loaded.image == nullptr && !loaded.inspected, "refused by the inspection");
  check(LoadTarga(path, unlimited) == nullptr, "LoadTarga without a limit");
  check(LoadTarga(path) == nullptr, "LoadTarga with the default limit");
  check(freeImageMessages == 0, "no decoder was asked");
  // _exit skips stdio flushing and static destructors, so stderr is flushed first to keep the
  // failure messages.
  std::fflush(stderr);
  _exit(ok ? 0 : 1);
}

// Huge claims fail without the pixel limit's help and without allocating what they claim:
// the checks run against the file's length, and RLE packets are walked through a small
// buffer.
TEST_F(TgaInspectTest, HugeClaimsFailWithoutAllocating) {
  // Twelve pixels of data behind a header that claims 65535 x 65535.
  Bytes raw = fixture::EncodeTga(Colour24());
  Set16(raw, header::kWidth, 65535);
  Set16(raw, header::kHeight, 65535);

  TgaDescription rleSpec;
  rleSpec.imageType = fixture::kTgaRleTrueColor;
  rleSpec.pixelDepth = 32;
  rleSpec.width = 1;
  rleSpec.height = 1;
  // Cut back to its header, the file then gets packets that fill only a small part of the claimed
  // image.
  Bytes rle = fixture::EncodeTga(rleSpec);
  rle.resize(18);
  Set16(rle, header::kWidth, 65535);
  Set16(rle, header::kHeight, 65535);
  // 0xFF is a run of 127 + 1 = 128 pixels, each packet takes 5 bytes, and 400,000 packets are
  // 2,000,000 bytes and 51,200,000 pixels.
  for (int i = 0; i < 400000; ++i) {  // 2 MB of packets, 51 million pixels of 4.3 billion
    rle.push_back(0xFF);
    rle.insert(rle.end(), {1, 2, 3, 4});
  }

  for (const Bytes* bytes : {&raw, &rle}) {
    const std::string path = Write(*bytes);
    // EXPECT_EXIT runs the call in a child process, so the address-space cap never reaches the
    // test process.
    EXPECT_EXIT(RefuseWithoutAllocating(path), ::testing::ExitedWithCode(0), "");
  }
}

// 100 x 100 is 10,000 pixels, so a limit of 9,999 refuses the file and a limit of 10,000 lets it
// through: the limit is inclusive.
TEST_F(TgaInspectTest, PixelLimit) {
  TgaDescription desc;
  desc.imageType = fixture::kTgaRleGrey;
  desc.pixelDepth = 8;
  desc.width = 100;
  desc.height = 100;
  desc.pixels.assign(10000, Rgba{5, 0, 0});
  const std::string path = Write(fixture::EncodeTga(desc));
  EXPECT_FALSE(InspectTarga(path, 9999).ok);
  EXPECT_TRUE(InspectTarga(path, 10000).ok);

  // Copies the old value, since later setenv calls can invalidate the pointer getenv returned.
  const char* saved = std::getenv("RONDIX_MAX_PIXELS");
  const std::string savedValue = saved ? saved : "";
  struct Setting {
    const char* value;  // nullptr: unset
    uint64_t limit;
  };
  // Only plain positive decimals that fit replace the default. Empty, trailing junk, negative,
  // zero and overflowing values all fall back to kDefaultMaxPixels.
  for (const Setting& s :
       {Setting{nullptr, kDefaultMaxPixels}, Setting{"9999", 9999}, Setting{"10000", 10000},
        Setting{"", kDefaultMaxPixels}, Setting{"12abc", kDefaultMaxPixels},
        Setting{"-5", kDefaultMaxPixels}, Setting{"0", kDefaultMaxPixels},
        Setting{"99999999999999999999999", kDefaultMaxPixels}}) {
    SCOPED_TRACE(s.value ? s.value : "(unset)");
    if (s.value) {
      setenv("RONDIX_MAX_PIXELS", s.value, 1);
    } else {
      unsetenv("RONDIX_MAX_PIXELS");
    }
    EXPECT_EQ(MaxPixelsFromEnvironment(), s.limit);
    const Bitmap image = LoadTarga(path);
    EXPECT_EQ(static_cast<bool>(image), s.limit >= 10000);
  }
  // Restores the variable as it was found, so later tests see the same environment.
  if (saved) {
    setenv("RONDIX_MAX_PIXELS", savedValue.c_str(), 1);
  } else {
    unsetenv("RONDIX_MAX_PIXELS");
  }
}

TEST_F(TgaInspectTest, HeaderFacts) {
  TgaDescription desc = GreyRle();
  desc.topToBottom = true;
  desc.rightToLeft = true;
  desc.attributeBits = 3;
  desc.id = "hello";
  desc.attributesType = 4;
  const TgaInfo info = InspectTarga(Write(fixture::EncodeTga(desc)), kDefaultMaxPixels);
  ASSERT_TRUE(info.ok);
  EXPECT_TRUE(info.topToBottom);
  EXPECT_TRUE(info.rightToLeft);
  EXPECT_TRUE(info.rle);
  EXPECT_TRUE(info.grey);
  EXPECT_EQ(info.attributeBits, 3);
  EXPECT_TRUE(info.hasFooter);
  EXPECT_EQ(info.attributesType, 4);
  // The 5-byte ID "hello" sits between the header and the pixel data, with no colour map in
  // between.
  EXPECT_EQ(info.pixelDataOffset, 18u + 5);
}

// Random and damaged files never crash the loader (run under valgrind or ASan to see
// out-of-bounds reads); a file that loads has the size its header claims.
TEST_F(TgaInspectTest, DamagedFilesNeverCrash) {
  // A fixed seed, so every run damages the files the same way and a failure can be reproduced.
  std::mt19937 random(20240611);
  auto byte = [&] { return static_cast<uint8_t>(random() & 0xFF); };
  std::vector<Bytes> originals;
  for (const int type : {1, 2, 3, 9, 10, 11}) {
    for (const int depth : {8, 15, 16, 24, 32}) {
      TgaDescription desc;
      desc.imageType = static_cast<uint8_t>(type);
      desc.pixelDepth = static_cast<uint8_t>(depth);
      desc.width = 7;
      desc.height = 5;
      desc.attributeBits = depth == 32 ? 8 : 0;
      // Depths 8, 15 and 24 have bit 3 set and let RLE packets cross rows; depths 16 and 32 do
      // not.
      desc.rleAcrossRows = (depth & 8) != 0;
      desc.attributesType = depth == 16 ? 3 : -1;
      for (int i = 0; i < 35; ++i)
        desc.pixels.push_back(Rgba{byte(), byte(), static_cast<uint8_t>(i / 3), byte()});
      if (type == 1 || type == 9) {
        // Colour-mapped files are built only with 8- or 16-bit indices, and the other depths are
        // skipped. 8-bit indices get a 24-bit map and 16-bit indices a 32-bit map.
        if (depth != 8 && depth != 16) continue;
        desc.colorMap = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
        desc.colorMapEntryBits = depth == 8 ? 24 : 32;
        for (int i = 0; i < 35; ++i) desc.indices.push_back(static_cast<uint16_t>(i % 4));
      }
      originals.push_back(fixture::EncodeTga(desc));
    }
  }
  int loaded = 0;
  const int rounds = 12;
  for (const Bytes& original : originals) {
    for (int round = 0; round < rounds; ++round) {
      Bytes bytes = original;
      // The four kinds of damage take turns, so 12 rounds give each original three of each kind.
      switch (round % 4) {
        case 0:  // a few header bytes
          for (int k = 0; k < 3; ++k) bytes[random() % 18] = byte();
          break;
        case 1:  // a few bytes anywhere
          for (int k = 0; k < 4; ++k) bytes[random() % bytes.size()] = byte();
          break;
        case 2:  // cut short
          // The new length can be 0, so this also produces empty files.
          bytes.resize(random() % bytes.size());
          break;
        case 3:  // size fields only
          // Offsets 0 to 3 cover the width and height bytes; offsets 0 to 2 cover the two colour
          // map length bytes and the byte after them.
          bytes[header::kWidth + (random() % 4)] = byte();
          bytes[header::kColorMapLength + (random() % 3)] = byte();
          break;
      }
      const std::string path = Write(bytes);
      const Bitmap image = LoadTarga(path, kDefaultMaxPixels);
      if (image) {
        ++loaded;
        // The size must match what the damaged header now says, read little-endian from bytes 12
        // to 15.
        EXPECT_EQ(image.width(), bytes[12] | (bytes[13] << 8));
        EXPECT_EQ(image.height(), bytes[14] | (bytes[15] << 8));
      }
    }
  }
  // Lengths run from 0 to 599 bytes. Odd rounds get a supported map type, image type and depth,
  // and width and height below 256, so more of them reach beyond the header checks.
  for (int i = 0; i < 200; ++i) {  // noise, with a plausible header half of the time
    Bytes bytes(random() % 600);
    for (uint8_t& b : bytes) b = byte();
    if (i % 2 && bytes.size() >= 18) {
      bytes[1] = random() % 2;
      bytes[2] = std::vector<uint8_t>{1, 2, 3, 9, 10, 11}[random() % 6];
      bytes[16] = std::vector<uint8_t>{8, 15, 16, 24, 32}[random() % 5];
      bytes[13] = bytes[15] = 0;
    }
    LoadTarga(Write(bytes), kDefaultMaxPixels);
  }
  // Proves the loop reached the size checks at least once, instead of every file being refused.
  EXPECT_GT(loaded, 0);  // some damage leaves a decodable file
}

}  // namespace
}  // namespace rondix
