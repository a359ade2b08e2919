/*
 * Pins down the output encoding: SaveFlags per extension and setting, AutoBitDepth's choice among
 * listed depths, the depth-setting table, PrepareOutputFormat's fields, and which FreeImage
 * conversion ConvertForOutput applies for each depth and writer. Settings start from the defaults
 * with single values overridden, so a case that names no setting shows that format's default
 * flags.
 */
#include "run/output_encoding.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/settings_table.h"
#include "core/settings_test_util.h"
#include "core/text.h"
#include "image/bitmap_test_util.h"

namespace rondix {
namespace {

using testing::DefaultSettings;
using testing::MakeImage;
using testing::Rgb;

// One extension, the settings it overrides and the or-ed flags it must yield.
struct SaveFlagsCase {
  const char* extension;
  std::vector<std::pair<SettingName, int>> settings;
  int32_t expected;
};

TEST(SaveFlags, FollowsTheFormatSettings) {
  // Out-of-range values add nothing. jpg chroma 4 and save-as -1 leave only the default quality
  // 95, bmp compression 2 and exr compression 5 fall outside their counts, and an unlisted or
  // upper-case extension gives 0. webp 99 is kept as the quality, since only 100 means lossless.
  const SaveFlagsCase cases[] = {
      {"jpg", {}, 95 | 0x10000},
      {"jpg",
       {{setting::kJpgQuality, 80}, {setting::kJpgChroma, 2}, {setting::kJpgSaveAs, 3}},
       80 | 0x4000 | 0x2000},
      {"jpg", {{setting::kJpgChroma, 3}, {setting::kJpgSaveAs, 1}}, 95 | 0x1000 | 0x40000},
      {"jpg", {{setting::kJpgChroma, 1}, {setting::kJpgSaveAs, 2}}, 95 | 0x8000 | 0x20000},
      {"jpg", {{setting::kJpgChroma, 4}, {setting::kJpgSaveAs, -1}}, 95},
      {"png", {}, 0x100},
      {"png", {{setting::kPngCompression, 1}, {setting::kPngInterlaced, 1}}, 0x201},
      {"png", {{setting::kPngCompression, 3}}, 9},
      {"png", {{setting::kPngCompression, 4}, {setting::kPngInterlaced, -1}}, 0x200},
      {"tiff", {{setting::kTiffCompression, 6}, {setting::kTiffColorMode, 1}}, 0x4001},
      {"tiff", {{setting::kTiffCompression, 8}, {setting::kTiffColorMode, 2}}, 0x10000},
      {"tiff", {}, 0x800},
      {"webp", {}, 0x100},
      {"webp", {{setting::kWebpQuality, 99}}, 99},
      {"jxr", {}, 0x64},
      {"bmp", {{setting::kBmpCompression, 1}}, 1},
      {"bmp", {{setting::kBmpCompression, 2}}, 0},
      {"tga", {{setting::kTgaCompression, 1}}, 2},
      {"exr", {}, 0x2},
      {"exr", {{setting::kExrCompression, 4}}, 0x20},
      {"exr", {{setting::kExrCompression, 5}}, 0},
      {"gif", {}, 0},
      {"pbm", {}, 0},
      {"xyz", {}, 0},
      {"PNG", {}, 0},  // compared exactly, in lower case
  };
  for (const SaveFlagsCase& c : cases) {
    // A fresh default store for each case, so one case's overrides do not reach the next.
    SettingsStore settings = DefaultSettings();
    for (const auto& [name, value] : c.settings) settings.SetInt(name, value);
    EXPECT_EQ(SaveFlags(c.extension, settings), c.expected) << c.extension;
  }
}

TEST(AutoBitDepth, TakesTheFirstAllowedDepthLargeEnough) {
  // Each listed depth at least as deep as the input wins in order. png 64 exceeds every listed
  // depth and gets the last one, 48, while dds has no OutputFormat record and keeps its 24.
  const struct {
    const char* extension;
    int32_t loaded;
    int32_t expected;
  } cases[] = {
      {"png", 8, 8},   {"png", 32, 32}, {"png", 16, 24}, {"png", 1, 1}, {"png", 2, 4},
      {"png", 64, 48}, {"jpg", 32, 24}, {"jpg", 16, 24}, {"jpg", 1, 8}, {"gif", 24, 8},
      {"tga", 16, 16}, {"exr", 24, 96}, {"dds", 24, 24},  // no OutputFormat record: kept
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AutoBitDepth(c.extension, c.loaded), c.expected) << c.extension << " " << c.loaded;
  }
}

TEST(BitDepthKey, NamesAnOutputSettingForEveryExtension) {
  // Every row must name the Output group's "EXT BPP" key and be found again by its own extension.
  ASSERT_EQ(BitDepthKeys().size(), 23u);
  for (const BitDepthKeyRow& row : BitDepthKeys()) {
    EXPECT_EQ(row.setting.group(), "Output");
    EXPECT_EQ(row.setting.key(), AsciiUpper(row.extension) + " BPP");
    EXPECT_EQ(BitDepthKey(row.extension), row.setting);
  }
  EXPECT_EQ(BitDepthKey("pcx"), setting::kPcxBpp);
  // Lookups are exact, so upper case and a longer name find nothing.
  EXPECT_TRUE(BitDepthKey("TIFF").empty());
  EXPECT_TRUE(BitDepthKey("gif2").empty());
}

TEST(PrepareOutputFormat, GivesTheEncoding) {
  SettingsStore settings = DefaultSettings();
  OutputEncoding output = PrepareOutputFormat("png", settings);
  EXPECT_EQ(output.extension, "png");
  EXPECT_EQ(output.formatId, FIF_PNG);
  // The default png depth setting is 0, hence automatic.
  EXPECT_EQ(output.targetBitsPerPixel, 0);
  EXPECT_TRUE(output.automaticDepth);
  EXPECT_EQ(output.saveFlags, 0x100);

  // A fixed jpg depth of 8 turns automatic depth off.
  settings.SetInt(setting::kJpgBpp, 8);
  output = PrepareOutputFormat("jpg", settings);
  EXPECT_EQ(output.formatId, FIF_JPEG);
  EXPECT_EQ(output.targetBitsPerPixel, 8);
  EXPECT_FALSE(output.automaticDepth);
  EXPECT_EQ(output.saveFlags, 95 | 0x10000);

  // psd has a depth setting but no OutputFormat record, so its format is unknown.
  EXPECT_EQ(PrepareOutputFormat("psd", settings).formatId, FIF_UNKNOWN);
}

TEST(ConvertForOutput, KeepsAnImageAlreadyAtTheTargetDepth) {
  // An empty bitmap comes back empty.
  EXPECT_EQ(ConvertForOutput(Bitmap(), 24, "png"), nullptr);

  Bitmap image = MakeImage(4, 4, 24);
  FIBITMAP* const given = image.get();
  const Bitmap out = ConvertForOutput(std::move(image), 24, "png");
  // The same FIBITMAP pointer shows the bitmap was passed through, not converted.
  EXPECT_EQ(out.get(), given);  // no copy
}

TEST(TargetBitsPerPixel, AutomaticDepthFollowsTheLoadedDepth) {
  OutputEncoding automatic;
  automatic.extension = "png";
  automatic.automaticDepth = true;

  // A 16-bit input that is 24-bit by now is written at 24 bits, as it is.
  ASSERT_EQ(TargetBitsPerPixel(automatic, 16), 24);
  // png's listed depths turn a 16-bit input into 24, so an image already at 24 bits is passed
  // through.
  Bitmap image = MakeImage(4, 4, 24);
  FIBITMAP* const given = image.get();
  const Bitmap same = ConvertForOutput(std::move(image), TargetBitsPerPixel(automatic, 16), "png");
  EXPECT_EQ(same.get(), given);

  // A 32-bit input that became 24-bit (a frame) goes back to 32 bits.
  ASSERT_EQ(TargetBitsPerPixel(automatic, 32), 32);
  // An image decoded at 32 bits but now 24 bits deep is converted back up to 32.
  const Bitmap back =
      ConvertForOutput(MakeImage(4, 4, 24), TargetBitsPerPixel(automatic, 32), "png");
  ASSERT_TRUE(back);
  EXPECT_EQ(FreeImage_GetBPP(back.get()), 32u);

  // A fixed depth holds whatever was loaded.
  OutputEncoding fixed;
  fixed.extension = "png";
  fixed.targetBitsPerPixel = 8;
  // Without automaticDepth the stored depth wins over the loaded one.
  EXPECT_EQ(TargetBitsPerPixel(fixed, 32), 8);
}

TEST(ConvertForOutput, SixteenBitsUse555ForTgaAndIcoAnd565Otherwise) {
  const struct {
    const char* extension;
    unsigned redMask;
  } cases[] = {{"tga", FI16_555_RED_MASK}, {"ico", FI16_555_RED_MASK}, {"bmp", FI16_565_RED_MASK}};
  for (const auto& c : cases) {
    // An opaque red image, so the red mask shows the layout and pixel (1,1) shows that the colour
    // survives.
    const Bitmap out = ConvertForOutput(MakeImage(4, 4, 32, Rgb(255, 0, 0, 255)), 16, c.extension);
    ASSERT_TRUE(out) << c.extension;
    EXPECT_EQ(FreeImage_GetBPP(out.get()), 16u);
    EXPECT_EQ(FreeImage_GetRedMask(out.get()), c.redMask) << c.extension;
    EXPECT_TRUE(testing::SameRgb(testing::GetRgb(out.get(), 1, 1), Rgb(255, 0, 0)));
  }
  // Deeper images pass through 24 bits first.
  const Bitmap out = ConvertForOutput(Bitmap(FreeImage_AllocateT(FIT_RGB16, 4, 4)), 16, "bmp");
  ASSERT_TRUE(out);
  EXPECT_EQ(FreeImage_GetBPP(out.get()), 16u);
}

TEST(ConvertForOutput, EightBitsAreGreyForJpegFamiliesAndAPaletteOtherwise) {
  for (const char* extension : {"jpg", "j2k", "jp2", "jxr"}) {
    const Bitmap out = ConvertForOutput(MakeImage(4, 4, 24, Rgb(200, 200, 200)), 8, extension);
    ASSERT_TRUE(out) << extension;
    EXPECT_EQ(FreeImage_GetBPP(out.get()), 8u);
    // Grey writers get a min-is-black 8-bit image instead of a palette.
    EXPECT_EQ(FreeImage_GetColorType(out.get()), FIC_MINISBLACK) << extension;
  }
  for (const char* extension : {"gif", "png"}) {
    Bitmap image = MakeImage(4, 4, 32, Rgb(0, 0, 255, 255));
    // One red pixel among blue ones, so the quantised palette must keep both colours at their
    // pixels' indices.
    testing::SetRgb(image.get(), 0, 0, Rgb(255, 0, 0, 255));
    const Bitmap out = ConvertForOutput(std::move(image), 8, extension);
    ASSERT_TRUE(out) << extension;
    EXPECT_EQ(FreeImage_GetBPP(out.get()), 8u);
    EXPECT_EQ(FreeImage_GetColorType(out.get()), FIC_PALETTE);
    // The quantiser is asked for 256 colours, so the palette reports 256 used.
    EXPECT_EQ(FreeImage_GetColorsUsed(out.get()), 256u);
    const RGBQUAD* palette = FreeImage_GetPalette(out.get());
    EXPECT_TRUE(testing::SameRgb(palette[testing::GetIndex(out.get(), 0, 0)], Rgb(255, 0, 0)));
    EXPECT_TRUE(testing::SameRgb(palette[testing::GetIndex(out.get(), 3, 3)], Rgb(0, 0, 255)));
  }
}

TEST(ConvertForOutput, ReachesEveryOtherDepth) {
  const struct {
    int32_t target;
    unsigned bpp;
    FREE_IMAGE_TYPE type;
  } cases[] = {{96, 96, FIT_RGBF},
               {48, 48, FIT_RGB16},
               {32, 32, FIT_BITMAP},
               {4, 4, FIT_BITMAP},
               {1, 1, FIT_BITMAP}};
  for (const auto& c : cases) {
    // Every case starts at 24 bits, so each target takes its own conversion branch; tiff is
    // neither a grey nor a 16-bit special case.
    const Bitmap out = ConvertForOutput(MakeImage(4, 4, 24, Rgb(10, 200, 30)), c.target, "tiff");
    ASSERT_TRUE(out) << c.target;
    EXPECT_EQ(FreeImage_GetBPP(out.get()), c.bpp);
    EXPECT_EQ(FreeImage_GetImageType(out.get()), c.type);
  }
}

TEST(ConvertForOutput, AnInvalidDepthFailsTheFile) {
  for (int32_t target : {12, 64, -1}) {
    // 12, 64 and -1 have no branch in ConvertForOutput and give an empty bitmap.
    EXPECT_EQ(ConvertForOutput(MakeImage(4, 4, 24), target, "png"), nullptr) << target;
  }
}

}  // namespace
}  // namespace rondix
