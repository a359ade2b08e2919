/*
 * Tests the TGA loading path end to end. Fixture files for every image type, depth, origin and
 * compression are loaded and compared pixel by pixel with what a correct decoder shows, and the
 * own reader is held against FreeImage on the files FreeImage decodes. Variants that need the own
 * reader are checked to be routed there, and alpha rules are checked case by case. Hand-built
 * packets that cross scan lines, and refusals of wrong, missing, non-regular and unopenable files,
 * are also covered. A third-party suite is compared with reference PNGs when it is present.
 */
#include "tga/tga_load.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "support/tga_writer.h"
#include "tga/tga_probe.h"
#include "tga/tga_read.h"

namespace rondix {
namespace {

namespace fs = std::filesystem;
using fixture::Rgba;
using fixture::RgbaImage;
using fixture::TgaDescription;

// Loads a file with LoadTarga; the RGBA picture and the loaded depth.
struct Loaded {
  RgbaImage picture;
  unsigned bpp = 0;
  // Stays false when LoadTarga gave no image; picture and bpp are then left empty and 0.
  bool ok = false;
};
// Passes kDefaultMaxPixels rather than reading the environment, so a pixel limit set for the run
// cannot change the results.
Loaded Load(const std::string& path) {
  Bitmap image(LoadTarga(path, kDefaultMaxPixels));
  Loaded result;
  if (!image) return result;
  result.ok = true;
  result.bpp = FreeImage_GetBPP(image.get());
  result.picture = fixture::BitmapToRgba(image.get());
  return result;
}

// The fixture picture: 5 x 3 (odd width, so rows are padded), with runs for RLE, some inside
// rows and one across a row boundary in either direction.
constexpr int kWidth = 5;
constexpr int kHeight = 3;
// Row by row: a run of three 0s opens the first row, and the 4s fill the end of the second row and
// carry into the third, so RLE packets both stay inside rows and cross a boundary.
const std::vector<uint16_t> kIndices = {0, 0, 0, 1, 2,  //
                                        3, 4, 4, 4, 4,  //
                                        4, 5, 6, 7, 7};
// The alphas cover 0, 1, 127, 128, 254 and 255, so a decoder that rounds, shifts or drops alpha
// shows a difference.
const std::vector<Rgba> kColours = {{250, 10, 10, 255}, {10, 240, 20, 0},  {20, 30, 230, 128},
                                    {200, 200, 40, 1},  {90, 91, 92, 200}, {255, 255, 255, 127},
                                    {0, 0, 0, 254},     {123, 45, 67, 64}};

// Expands kIndices through kColours into the 15 pixels of the 5 x 3 picture.
std::vector<Rgba> Picture() {
  std::vector<Rgba> pixels;
  for (uint16_t index : kIndices) pixels.push_back(kColours[index]);
  return pixels;
}

// One stored pixel format with the bitmap depth a correct load gives it.
struct Kind {
  const char* name;
  uint8_t type;  // uncompressed type; RLE adds 8
  uint8_t depth;
  uint8_t mapBits;  // 0: no colour map
  uint8_t attributeBits;
  unsigned bpp;  // depth of the loaded bitmap
};

// Covers each true-colour and greyscale depth the probe accepts, 8-bit indices with all four map
// entry sizes, and 16-bit indices with 24- and 32-bit maps. 16-bit grey+alpha loads as 32 bits,
// and 16-bit indices load at their map's depth.
constexpr Kind kKinds[] = {
    {"15-bit colour", fixture::kTgaTrueColor, 15, 0, 0, 16},
    {"16-bit colour", fixture::kTgaTrueColor, 16, 0, 1, 16},
    {"24-bit colour", fixture::kTgaTrueColor, 24, 0, 0, 24},
    {"32-bit colour", fixture::kTgaTrueColor, 32, 0, 8, 32},
    {"8-bit grey", fixture::kTgaGrey, 8, 0, 0, 8},
    {"16-bit grey + alpha", fixture::kTgaGrey, 16, 0, 8, 32},
    {"8-bit index, 15-bit map", fixture::kTgaColorMapped, 8, 15, 0, 8},
    {"8-bit index, 16-bit map", fixture::kTgaColorMapped, 8, 16, 0, 8},
    {"8-bit index, 24-bit map", fixture::kTgaColorMapped, 8, 24, 0, 8},
    {"8-bit index, 32-bit map", fixture::kTgaColorMapped, 8, 32, 0, 8},
    {"16-bit index, 24-bit map", fixture::kTgaColorMapped, 16, 24, 0, 24},
    {"16-bit index, 32-bit map", fixture::kTgaColorMapped, 16, 32, 0, 32},
};

struct Layout {
  const char* name;
  bool top;
  bool right;
};
// The four origins, set by the descriptor's top-to-bottom and right-to-left bits.
constexpr Layout kLayouts[] = {
    {"bottom-left", false, false},
    {"top-left", true, false},
    {"bottom-right", false, true},
    {"top-right", true, true},
};

// Colour-mapped kinds store kColours as the map and kIndices as pixels; other kinds store the
// expanded picture. RLE types are the uncompressed type plus 8, so true colour 2 becomes 10.
TgaDescription SpecFor(const Kind& kind, const Layout& layout, bool rle, bool acrossRows) {
  TgaDescription desc;
  desc.imageType = static_cast<uint8_t>(kind.type + (rle ? 8 : 0));
  desc.pixelDepth = kind.depth;
  desc.attributeBits = kind.attributeBits;
  desc.topToBottom = layout.top;
  desc.rightToLeft = layout.right;
  desc.rleAcrossRows = acrossRows;
  desc.width = kWidth;
  desc.height = kHeight;
  if (kind.mapBits) {
    desc.colorMap = kColours;
    desc.colorMapEntryBits = kind.mapBits;
    desc.indices = kIndices;
  } else {
    desc.pixels = Picture();
  }
  return desc;
}

// What a correct decoder shows for a colour stored by `kind`.
Rgba Expected(const Kind& kind, Rgba c) {
  // Grey kinds repeat the red channel and keep alpha only at 16 bits. 15- and 16-bit colour goes
  // through 5-5-5 quantisation with alpha 255, so the single attribute bit never survives. 24 bits
  // force alpha to 255, and 32 bits keep all four channels. For mapped kinds the map's entry size
  // decides, not the index size.
  const int bits = kind.mapBits ? kind.mapBits : kind.depth;
  if (kind.type == fixture::kTgaGrey)
    return Rgba{c.r, c.r, c.r, kind.depth == 16 ? c.a : uint8_t{255}};
  if (bits == 15 || bits == 16) return fixture::Quantize555(Rgba{c.r, c.g, c.b, 255});
  if (bits == 24) return Rgba{c.r, c.g, c.b, 255};
  return c;
}

RgbaImage ExpectedPicture(const Kind& kind) {
  RgbaImage picture;
  picture.width = kWidth;
  picture.height = kHeight;
  for (const Rgba& c : Picture()) picture.pixels.push_back(Expected(kind, c));
  return picture;
}

// Twelve kinds by four layouts by three encodings make 144 files, each under its own numbered name
// so a failure points at a file that is still there.
TEST(TgaLoadTest, EveryTypeDepthOriginAndCompressionDecodes) {
  fixture::ScratchFolder folder;
  int files = 0;
  for (const Kind& kind : kKinds) {
    for (const Layout& layout : kLayouts) {
      for (int variant = 0; variant < 3; ++variant) {  // raw, RLE per row, RLE across rows
        const bool rle = variant > 0;
        const TgaDescription desc = SpecFor(kind, layout, rle, variant == 2);
        SCOPED_TRACE(std::string(kind.name) + ", " + layout.name +
                     (variant == 0   ? ", raw"
                      : variant == 1 ? ", RLE"
                                     : ", RLE across rows"));
        const std::string path = folder.File(std::to_string(++files) + ".tga");
        ASSERT_TRUE(fixture::WriteTga(path, desc));
        const Loaded loaded = Load(path);
        ASSERT_TRUE(loaded.ok);
        EXPECT_EQ(loaded.bpp, kind.bpp);
        // A difference of 0 means every channel must match exactly, with no tolerance.
        EXPECT_EQ(fixture::MaxChannelDifference(loaded.picture, ExpectedPicture(kind)), 0);
      }
    }
  }
}

// Our reader agrees with FreeImage on everything FreeImage decodes: same depth, same pixels.
TEST(TgaLoadTest, OwnReaderMatchesFreeImage) {
  fixture::ScratchFolder folder;
  int compared = 0;
  for (const Kind& kind : kKinds) {
    for (const Layout& layout : kLayouts) {
      for (int variant = 0; variant < 3; ++variant) {
        // One file name is rewritten for every combination.
        const std::string path = folder.File("f.tga");
        ASSERT_TRUE(fixture::WriteTga(path, SpecFor(kind, layout, variant > 0, variant == 2)));
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        const TgaInfo info = InspectTarga(file, kDefaultMaxPixels);
        ASSERT_TRUE(info.ok) << info.failReason();
        // Decodes with the own reader even when the inspection chose FreeImage. Only files routed
        // to FreeImage are compared, because the rest are ones FreeImage gets wrong.
        Bitmap own(ReadTarga(file, info));
        std::fclose(file);
        // Kinds with 16-bit grey, 16-bit indices or a 15-bit map go to the own reader by the
        // probe's rules and are skipped here.
        if (info.decoder != TgaDecoder::FreeImage) continue;
        SCOPED_TRACE(std::string(kind.name) + ", " + layout.name + ", variant " +
                     std::to_string(variant));
        Bitmap theirs(FreeImage_Load(FIF_TARGA, path.c_str(), 0));
        ASSERT_TRUE(own && theirs);
        EXPECT_EQ(FreeImage_GetBPP(own.get()), FreeImage_GetBPP(theirs.get()));
        EXPECT_EQ(fixture::MaxChannelDifference(fixture::BitmapToRgba(own.get()),
                                                fixture::BitmapToRgba(theirs.get())),
                  0);
        ++compared;
      }
    }
  }
  // Requires more than 80 of the 144 combinations to be compared, so routing most files to the own
  // reader cannot quietly empty this test.
  EXPECT_GT(compared, 80);
}

// Valid files FreeImage refuses or misreads go to our reader and decode right.
TEST(TgaLoadTest, VariantsFreeImageGetsWrong) {
  fixture::ScratchFolder folder;
  struct Case {
    const char* what;
    TgaDescription desc;
    std::vector<Rgba> expected;
  };
  std::vector<Case> cases;

  TgaDescription mapped;  // colour map stored from entry 3 on
  mapped.imageType = fixture::kTgaColorMapped;
  mapped.pixelDepth = 8;
  mapped.width = 4;
  mapped.height = 1;
  // With colorMapFirst 3, index 3 selects the first stored entry, so indices 3 to 6 give the four
  // map colours in order.
  mapped.colorMapFirst = 3;
  mapped.colorMap = {{1, 2, 3}, {40, 50, 60}, {70, 80, 90}, {200, 210, 220}};
  mapped.indices = {3, 4, 5, 6};
  cases.push_back(
      {"map from entry 3", mapped, {{1, 2, 3}, {40, 50, 60}, {70, 80, 90}, {200, 210, 220}}});

  for (const uint8_t depth : {uint8_t{24}, uint8_t{32}}) {
    TgaDescription truecolour;  // a colour map the image does not use
    truecolour.pixelDepth = depth;
    // 32-bit pixels declare 8 attribute bits, so their fourth byte is kept as alpha; 24-bit pixels
    // expect alpha 255.
    truecolour.attributeBits = depth == 32 ? 8 : 0;
    truecolour.width = 2;
    truecolour.height = 2;
    truecolour.pixels = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    truecolour.colorMap = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    std::vector<Rgba> expected = truecolour.pixels;
    if (depth == 24) {
      for (Rgba& c : expected) c.a = 255;
    }
    cases.push_back({depth == 24 ? "24-bit with a colour map" : "32-bit with a colour map",
                     truecolour, expected});
  }

  TgaDescription grey;  // greyscale with a colour map, which FreeImage would take as its palette
  grey.imageType = fixture::kTgaGrey;
  grey.pixelDepth = 8;
  grey.width = 2;
  grey.height = 1;
  grey.pixels = {{0, 0, 0}, {1, 0, 0}};
  grey.colorMap = {{255, 0, 0}, {0, 255, 0}};
  // The expected grey levels 0 and 1 show the map was skipped and not used as a palette.
  cases.push_back({"grey with a colour map", grey, {{0, 0, 0}, {1, 1, 1}}});

  // Three run packets of 128, 128 and 44 pixels take 15 bytes for 300 rows, so the rest of the
  // file per row falls below the 4 bytes of one pixel. The probe then picks the own reader.
  TgaDescription dense;  // 1 x 300 in three run packets: fewer bytes than rows
  dense.imageType = fixture::kTgaRleTrueColor;
  dense.pixelDepth = 32;
  dense.attributeBits = 8;
  dense.width = 1;
  dense.height = 300;
  dense.rleAcrossRows = true;
  dense.pixels.assign(300, Rgba{9, 8, 7, 6});
  cases.push_back({"very dense RLE", dense, std::vector<Rgba>(300, Rgba{9, 8, 7, 6})});

  TgaDescription
      stamped;  // 15-bit with a postage stamp, which FreeImage copies into an 8-bit bitmap
  stamped.pixelDepth = 15;
  stamped.width = 2;
  stamped.height = 2;
  stamped.pixels = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  // Attributes type 0 makes the fixture write an extension area, which is where the postage
  // stamp's offset is kept.
  stamped.attributesType = 0;
  stamped.postageStamp = {2, 2, 0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F};
  // Channels of only 0 and 255 survive 5-5-5 quantisation unchanged, so the stored pixels serve as
  // the expected ones.
  cases.push_back({"15-bit with a postage stamp", stamped, stamped.pixels});

  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    const std::string path = folder.File(std::to_string(i) + ".tga");
    ASSERT_TRUE(fixture::WriteTga(path, cases[i].desc));
    const TgaInfo info = InspectTarga(path, kDefaultMaxPixels);
    ASSERT_TRUE(info.ok) << info.failReason();
    // Routing is checked as well as the pixels, so a case cannot pass merely because FreeImage
    // happened to decode it right.
    EXPECT_EQ(info.decoder, TgaDecoder::Own);
    const Loaded loaded = Load(path);
    ASSERT_TRUE(loaded.ok);
    RgbaImage expected{static_cast<unsigned>(cases[i].desc.width),
                       static_cast<unsigned>(cases[i].desc.height), cases[i].expected};
    EXPECT_EQ(fixture::MaxChannelDifference(loaded.picture, expected), 0);
  }
}

// The fixture's postage stamp sits where FreeImage looks for it, so the stamp checks of the
// inspection guard the read that really happens.
TEST(TgaLoadTest, PostageStampReachesFreeImage) {
  fixture::ScratchFolder folder;
  TgaDescription desc;
  desc.width = 4;
  desc.height = 4;
  desc.pixels.assign(16, Rgba{10, 20, 30});
  // An extension area is needed for the file to carry a postage stamp at all.
  desc.attributesType = 0;
  desc.postageStamp = {2, 1, 1, 2, 3, 4, 5, 6};
  ASSERT_TRUE(fixture::WriteTga(folder.File("a.tga"), desc));
  Bitmap image(LoadTarga(folder.File("a.tga"), kDefaultMaxPixels));
  ASSERT_TRUE(image);
  // FreeImage keeps the stamp it loaded as the bitmap's thumbnail; its size must match what the
  // fixture wrote.
  FIBITMAP* stamp = FreeImage_GetThumbnail(image.get());
  ASSERT_NE(stamp, nullptr);
  EXPECT_EQ(FreeImage_GetWidth(stamp), 2u);
  EXPECT_EQ(FreeImage_GetHeight(stamp), 1u);
}

// The fourth byte becomes alpha only when nothing says it is not.
TEST(TgaLoadTest, AlphaMeaning) {
  fixture::ScratchFolder folder;
  const std::vector<uint8_t> varied = {0, 128, 255, 7};
  const std::vector<uint8_t> zeros = {0, 0, 0, 0};
  const std::vector<uint8_t> opaque = {255, 255, 255, 255};
  struct Case {
    const char* what;
    uint8_t type;
    uint8_t depth;
    uint8_t attributeBits;
    int attributesType;  // -1: no extension area
    std::vector<uint8_t> stored;
    std::vector<uint8_t> expected;
  };
  // An extension attributes type of 0 to 2 makes alpha opaque, and 3 or 4 keeps the bytes. Without
  // an extension area, 8 attribute bits keep the bytes, and 0 bits keep them unless all four are
  // zero, which becomes opaque. 32-bit maps keep alpha unless the extension says otherwise.
  const std::vector<Case> cases = {
      {"32-bit, 8 attribute bits", fixture::kTgaTrueColor, 32, 8, -1, varied, varied},
      {"32-bit, 8 attribute bits, all zero", fixture::kTgaTrueColor, 32, 8, -1, zeros, zeros},
      {"32-bit, no attribute bits, all zero", fixture::kTgaTrueColor, 32, 0, -1, zeros, opaque},
      {"32-bit RLE, no attribute bits, all zero", fixture::kTgaRleTrueColor, 32, 0, -1, zeros,
       opaque},
      {"32-bit, no attribute bits, real alpha", fixture::kTgaTrueColor, 32, 0, -1, varied, varied},
      {"32-bit, extension: no alpha", fixture::kTgaTrueColor, 32, 8, 0, varied, opaque},
      {"32-bit, extension: undefined, ignore", fixture::kTgaTrueColor, 32, 8, 1, varied, opaque},
      {"32-bit, extension: undefined, retain", fixture::kTgaTrueColor, 32, 8, 2, varied, opaque},
      {"32-bit, extension: alpha", fixture::kTgaTrueColor, 32, 8, 3, varied, varied},
      {"32-bit, extension: alpha, no attribute bits", fixture::kTgaTrueColor, 32, 0, 3, zeros,
       zeros},
      {"32-bit, extension: premultiplied", fixture::kTgaTrueColor, 32, 8, 4, varied, varied},
      {"grey + alpha", fixture::kTgaGrey, 16, 8, -1, varied, varied},
      {"grey + attribute, no attribute bits, all zero", fixture::kTgaGrey, 16, 0, -1, zeros,
       opaque},
      {"grey + attribute, extension: undefined", fixture::kTgaRleGrey, 16, 8, 2, varied, opaque},
      {"32-bit map", fixture::kTgaColorMapped, 8, 0, -1, varied, varied},
      {"32-bit map, extension: no alpha", fixture::kTgaColorMapped, 8, 0, 0, varied, opaque},
      {"32-bit map, extension: alpha", fixture::kTgaRleColorMapped, 8, 0, 3, varied, varied},
      // FreeImage drops the attribute bit of 5-5-5 pixels; files in the wild leave it 0.
      {"16-bit, 1 attribute bit", fixture::kTgaTrueColor, 16, 1, -1, varied, opaque},
      {"16-bit, 1 attribute bit, extension: alpha", fixture::kTgaTrueColor, 16, 1, 3, varied,
       opaque},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    TgaDescription desc;
    desc.imageType = c.type;
    desc.pixelDepth = c.depth;
    desc.attributeBits = c.attributeBits;
    desc.attributesType = c.attributesType;
    desc.width = 2;
    desc.height = 2;
    RgbaImage expected{2, 2, {}};
    for (size_t p = 0; p < 4; ++p) {
      // Red is 20, 60, 100 and 140 for the four pixels, so a misplaced pixel shows up.
      const Rgba colour{static_cast<uint8_t>(40 * p + 20), 90, 200, c.stored[p]};
      desc.pixels.push_back(colour);
      Rgba shown = colour;
      // Grey files store only one level per pixel, taken here from red, so the expected colour
      // repeats it.
      if (desc.imageType == fixture::kTgaGrey || desc.imageType == fixture::kTgaRleGrey) {
        shown.g = shown.b = shown.r;
      }
      if (c.depth == 16 && desc.imageType == fixture::kTgaTrueColor)
        shown = fixture::Quantize555(shown);
      // Alpha is set last, so grey expansion and quantisation never change the expected alpha.
      shown.a = c.expected[p];
      expected.pixels.push_back(shown);
    }
    // Mapped cases move the four colours into a 32-bit map with indices 0 to 3, so alpha travels
    // through the map entries.
    if (c.type == fixture::kTgaColorMapped || c.type == fixture::kTgaRleColorMapped) {
      desc.colorMap = desc.pixels;
      desc.colorMapEntryBits = 32;
      desc.indices = {0, 1, 2, 3};
      desc.pixels.clear();
    }
    const std::string path = folder.File(std::to_string(i) + ".tga");
    ASSERT_TRUE(fixture::WriteTga(path, desc));
    const Loaded loaded = Load(path);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(fixture::MaxChannelDifference(loaded.picture, expected), 0);
  }
}

// Packets may cross scan lines (files from before TGA 2.0 do it, and TGA 2.0 files from
// careless writers): both decoders read them. Exact bytes, since our fixture writer never
// cuts a raw packet where these files do.
TEST(TgaLoadTest, PacketsCrossingScanLinesDecode) {
  fixture::ScratchFolder folder;
  // 2 x 2 greyscale RLE, 8 bits, bottom-left origin; stored bottom row first: 10 20 | 30 40.
  const std::vector<uint8_t> header = {
      0, 0, fixture::kTgaRleGrey, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 8, 0};
  struct Case {
    const char* what;
    std::vector<uint8_t> packets;
    std::vector<Rgba> expected;  // top row first
  } cases[] = {
      {"raw 3 then raw 1",
       {0x02, 10, 20, 30, 0x00, 40},
       {{30, 30, 30}, {40, 40, 40}, {10, 10, 10}, {20, 20, 20}}},
      {"raw 3 then run 1",
       {0x02, 10, 20, 30, 0x80, 40},
       {{30, 30, 30}, {40, 40, 40}, {10, 10, 10}, {20, 20, 20}}},
      {"raw 1 then run 3",
       {0x00, 10, 0x82, 77},
       {{77, 77, 77}, {77, 77, 77}, {10, 10, 10}, {77, 77, 77}}},
      {"one raw packet of 4",
       {0x03, 10, 20, 30, 40},
       {{30, 30, 30}, {40, 40, 40}, {10, 10, 10}, {20, 20, 20}}},
  };
  for (const Case& c : cases) {
    // Each case runs with and without a footer, since the footer moves the end the probe checks
    // packets against.
    for (bool footer : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (footer ? ", TGA 2.0 footer" : ", no footer"));
      std::vector<uint8_t> bytes = header;
      bytes.insert(bytes.end(), c.packets.begin(), c.packets.end());
      if (footer) {
        bytes.insert(bytes.end(), 8, 0);  // no extension area, no developer area
        const char signature[] = "TRUEVISION-XFILE.";
        // sizeof counts the terminating zero, giving the 18 signature bytes the probe compares;
        // with the 8 offset bytes above they make the 26-byte footer.
        bytes.insert(bytes.end(), signature, signature + sizeof signature);
      }
      const std::string path = folder.File("cross.tga");
      ASSERT_TRUE(fixture::WriteFileBytes(path, bytes));
      const RgbaImage expected{2, 2, c.expected};

      const Loaded loaded = Load(path);
      ASSERT_TRUE(loaded.ok);
      EXPECT_EQ(fixture::MaxChannelDifference(loaded.picture, expected), 0);

      // Inspects and decodes again through ReadTarga directly, so the own reader is checked even
      // where LoadTarga routed the file to FreeImage.
      std::FILE* file = std::fopen(path.c_str(), "rb");
      ASSERT_NE(file, nullptr);
      const TgaInfo info = InspectTarga(file, kDefaultMaxPixels);
      ASSERT_TRUE(info.ok) << info.failReason();
      EXPECT_EQ(info.hasFooter, footer);
      Bitmap own(ReadTarga(file, info));
      std::fclose(file);
      ASSERT_TRUE(own);
      EXPECT_EQ(fixture::MaxChannelDifference(fixture::BitmapToRgba(own.get()), expected), 0);
    }
  }
}

TEST(TgaLoadTest, NonTargaFilesFail) {
  fixture::ScratchFolder folder;
  // A real PNG under a TGA name.
  Bitmap image(FreeImage_Allocate(4, 4, 24));
  // A valid PNG under a .tga name must still be refused by the inspection.
  ASSERT_TRUE(FreeImage_Save(FIF_PNG, image.get(), folder.File("png.tga").c_str(), 0));
  EXPECT_EQ(LoadTarga(folder.File("png.tga")), nullptr);
  EXPECT_EQ(LoadTarga(folder.File("missing.tga")), nullptr);
  // The folder itself is not a regular file.
  EXPECT_EQ(LoadTarga(folder.path()), nullptr);
  // A named pipe nobody writes to fails instead of blocking.
  ASSERT_EQ(mkfifo(folder.File("pipe.tga").c_str(), 0600), 0);
  EXPECT_EQ(LoadTarga(folder.File("pipe.tga")), nullptr);
}

// A file that cannot be opened says why in the system's words, so a run short of
// descriptors says "Too many open files" and not a bare "cannot open".
TEST(TgaLoadTest, AFileThatCannotBeOpenedSaysWhy) {
  fixture::ScratchFolder folder;
  TgaDescription desc;
  desc.width = desc.height = 1;
  desc.pixels = {{1, 2, 3}};
  ASSERT_TRUE(fixture::WriteTga(folder.File("a.tga"), desc));
  EXPECT_EQ(LoadTargaFile(folder.File("missing.tga"), kDefaultMaxPixels).reason,
            "cannot open the file: no such file");
  EXPECT_EQ(InspectTarga(folder.File("missing.tga"), kDefaultMaxPixels).failReason(),
            "cannot open the file: no such file");
  // In a child whose every descriptor is in use.
  const pid_t pid = fork();
  if (pid == 0) {
    // dup returns the lowest free descriptor, so with the limit set to it plus one and that
    // descriptor held, no further open can succeed.
    const int last = dup(0);
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(last) + 1;
    // Exit code 1 means the limit could not be set, and 2 means a message differed; the parent
    // accepts only 0.
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(1);
    const std::string expected = "cannot open the file: Too many open files";
    const bool load = LoadTargaFile(folder.File("a.tga"), kDefaultMaxPixels).reason == expected;
    const bool inspect =
        InspectTarga(folder.File("a.tga"), kDefaultMaxPixels).failReason() == expected;
    _exit(load && inspect ? 0 : 2);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// TGA files from other producers, each beside a reference PNG where one exists.
TEST(TgaLoadTest, ThirdPartySuiteMatchesReferences) {
  const fs::path suite = RONDIX_SOURCE_DIR "/../shared/testdata/tga-suite";
  // Skipped, not failed, when the suite directory is absent.
  if (!fs::is_directory(suite)) GTEST_SKIP() << "no " << suite.string();
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(suite)) {
    if (entry.is_regular_file() && entry.path().extension() == ".tga")
      files.push_back(entry.path());
  }
  // Sorted so that files are checked and traced in the same order on every run.
  std::sort(files.begin(), files.end());
  int compared = 0;
  for (const fs::path& tga : files) {
    SCOPED_TRACE(tga.string());
    const Loaded loaded = Load(tga.string());
    EXPECT_TRUE(loaded.ok);
    fs::path png = tga;
    png.replace_extension(".png");
    // A file with no PNG beside it must still load; only the comparison is skipped.
    if (!loaded.ok || !fs::exists(png)) continue;
    const RgbaImage reference = fixture::ReadRgba(png.string());
    ASSERT_FALSE(reference.empty());
    // Up to 1 per channel is accepted against the reference.
    EXPECT_LE(fixture::MaxChannelDifference(loaded.picture, reference), 1);
    EXPECT_GE(fixture::MaxChannelDifference(loaded.picture, reference), 0);
    ++compared;
  }
  EXPECT_FALSE(files.empty());
  // The counts show in the test report how many files were found and how many were compared.
  RecordProperty("files", static_cast<int>(files.size()));
  RecordProperty("compared", compared);
}

}  // namespace
}  // namespace rondix
