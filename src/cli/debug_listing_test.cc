#include "cli/debug_listing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/formats.h"
#include "run/output_encoding.h"

namespace rondix {
namespace {

TEST(DebugListingTest, FormattingRule) {
  SettingsStore s;
  ResetSettings(s, true);
  s.SetInt(setting::kPngCompression, 1);
  s.SetFloat(setting::kImageGamma, 2.2f);
  s.SetInt(setting::kImageWidth, 50);
  s.SetInt(setting::kImageWidthUnit, 1);
  s.SetInt(setting::kTextSize, 1);  // no keyword for 1
  s.SetInt(setting::kTextXOffset, -3);
  struct Case {
    ListingLine line;
    std::string text;
  } cases[] = {
      {{"PNG Compression: ", setting::kPngCompression, ListingValue::Keyword,
        Vocabulary::Compression},
       "PNG Compression: RLE"},
      {{"Gamma: ", setting::kImageGamma, ListingValue::Gamma}, "Gamma: 2.20"},
      {{"Width: ", setting::kImageWidth, ListingValue::Size, {}, setting::kImageWidthUnit},
       "Width: 50 PERCENT"},
      {{"Height: ", setting::kImageHeight, ListingValue::Size, {}, setting::kImageHeightUnit},
       "Height: 0 PIXELS"},
      {{"Watermark size/mode: ", setting::kTextSize, ListingValue::Keyword, Vocabulary::SizeMode},
       "Watermark size/mode: "},
      {{"x: ", setting::kTextXOffset, ListingValue::Offsets, {}, setting::kTextYOffset},
       "x: -3/10"},
      {{"Frame left color: ", setting::kSolidLeftColor, ListingValue::Text},
       "Frame left color: 000000"},
      {{"Keep Subfolders: ", setting::kKeepSubfolders}, "Keep Subfolders: 1"},
      {{"Frame: ", setting::kDoFrame, ListingValue::Keyword, Vocabulary::FrameType}, "Frame: NONE"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatListingLine(c.line, s), c.text);
}

TEST(DebugListingTest, EveryFormatWithADepthSettingHasARow) {
  ASSERT_EQ(BitDepthKeys().size(), 23u);  // the listing table holds 23 rows (static_assert)
  for (const BitDepthKeyRow& row : BitDepthKeys()) {
    const FormatListing* f = FindFormatListing(row.extension);
    ASSERT_NE(f, nullptr) << row.extension;
    for (const ListingLine& line : f->lines) {
      EXPECT_EQ(line.setting.group(), "Output");
    }
  }
  EXPECT_EQ(FindFormatListing("jpg")->qualityError, "Error: Invalid jpg-quality value");
  EXPECT_EQ(FindFormatListing("webp")->quality, setting::kWebpQuality);
  EXPECT_TRUE(FindFormatListing("png")->quality.empty());
  EXPECT_EQ(FindFormatListing("PNG"), nullptr);
}

TEST(DebugListingTest, InputFamilies) {
  EXPECT_TRUE(InputFamilyListing("tga").empty());
  EXPECT_EQ(InputFamilyListing("raw").size(), 5u);
  EXPECT_EQ(InputFamilyListing("dds")[0].label, "DDS Load As: ");
}

}  // namespace
}  // namespace rondix
