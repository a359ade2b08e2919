/*
 * Tests the listing. FormatListingLine is checked for each kind of value. The format and family
 * lookups are checked against the bit-depth keys. Each compile-time group and single line is
 * compared with the rows that the option table yields when filtered at run time.
 */
#include "cli/debug_listing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "cli/option_table.h"
#include "core/formats.h"
#include "run/output_encoding.h"

namespace rondix {
namespace {

TEST(DebugListingTest, FormattingRule) {
  SettingsStore s;
  // Command-line defaults supply the values these cases leave unset, such as height 0, its pixel
  // unit and the y offset 10.
  ResetSettings(s, true);
  s.SetInt(setting::kPngCompression, 1);
  s.SetFloat(setting::kImageGamma, 2.2f);
  s.SetInt(setting::kImageWidth, 50);
  s.SetInt(setting::kImageWidthUnit, 1);
  s.SetInt(setting::kTextSize, 1);  // no keyword for 1
  s.SetInt(setting::kTextXOffset, -3);
  // Each case pairs a hand-built line with the exact text it must print.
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
  // The SizeMode case expects only the label, since a keyword value with no name adds nothing.
  for (const Case& c : cases) EXPECT_EQ(FormatListingLine(c.line, s), c.text);
}

TEST(DebugListingTest, EveryFormatWithADepthSettingHasARow) {
  // Holding the bit-depth keys to 23 ties them to the listing table's static_assert, so each depth
  // format must find a row.
  ASSERT_EQ(BitDepthKeys().size(), 23u);  // the listing table holds 23 rows (static_assert)
  for (const BitDepthKeyRow& row : BitDepthKeys()) {
    const FormatListing* f = FindFormatListing(row.extension);
    ASSERT_NE(f, nullptr) << row.extension;
    // Every line listed for an output format must read an Output setting.
    for (const ListingLine& line : f->lines) {
      EXPECT_EQ(line.setting.group(), "Output");
    }
  }
  EXPECT_EQ(FindFormatListing("jpg")->qualityError, "Error: Invalid jpg-quality value");
  EXPECT_EQ(FindFormatListing("webp")->quality, setting::kWebpQuality);
  EXPECT_TRUE(FindFormatListing("png")->quality.empty());
  // The lookup compares exactly, so capitals find nothing.
  EXPECT_EQ(FindFormatListing("PNG"), nullptr);
}

TEST(DebugListingTest, InputFamilies) {
  // TGA has no family entry, so an empty span comes back, just as for any unknown name.
  EXPECT_TRUE(InputFamilyListing("tga").empty());
  EXPECT_EQ(InputFamilyListing("raw").size(), 5u);
  EXPECT_EQ(InputFamilyListing("dds")[0].label, "DDS Load As: ");
}

// The groups are gathered from the option rows at compile time: each holds exactly the rows
// of its group, in the table's order, with their labels.
TEST(DebugListingTest, GroupsComeFromTheOptionRows) {
  // keyPrefix and settingGroup are left empty for non-Format groups, and starts_with an empty
  // string matches every row.
  struct Case {
    ListingGroup group;
    std::string_view keyPrefix;  // Format rows: the key's start ("JPG ") and group
    std::string_view settingGroup;
    std::span<const ListingLine> lines;
    std::string_view first;
  } cases[] = {
      {ListingGroup::Rotation, "", "", RotationListing(), "Image Rotation Type: "},
      {ListingGroup::ResizeDetails, "", "", ResizeDetailsListing(), "Keep Aspect Ratio: "},
      {ListingGroup::Flip, "", "", FlipListing(), "Flip Horizontal: "},
      {ListingGroup::FrameDetails, "", "", FrameDetailsListing(), "Frame left: "},
      {ListingGroup::TextWatermark, "", "", TextWatermarkListing(), "Watermark text: "},
      {ListingGroup::ImageWatermark, "", "", ImageWatermarkListing(), "Watermark image: "},
      {ListingGroup::Format, "JPG ", "Output", FindFormatListing("jpg")->lines, "JPG Quality: "},
      {ListingGroup::Format, "TIFF ", "Output", FindFormatListing("tiff")->lines,
       "TIFF Compression: "},
      {ListingGroup::Format, "RAW ", "Input", InputFamilyListing("raw"), "RAW Load As: "},
  };
  for (const Case& c : cases) {
    std::vector<const OptionDef*> rows;
    // The expected rows are rebuilt independently by filtering the option table by group, key
    // prefix and setting group.
    for (const OptionDef& def : OptionTable()) {
      if (def.listed == c.group && def.setting.key().starts_with(c.keyPrefix) &&
          def.setting.group().starts_with(c.settingGroup))
        rows.push_back(&def);
    }
    // Equal sizes plus the index-by-index comparison prove the same rows in the same order.
    ASSERT_EQ(c.lines.size(), rows.size()) << c.first;
    ASSERT_FALSE(c.lines.empty());
    EXPECT_EQ(c.lines.front().label, c.first);
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(c.lines[i].label, rows[i]->label);
      EXPECT_EQ(c.lines[i].setting, rows[i]->setting) << rows[i]->label;
    }
  }
  // gif has a row but no lines, which is the empty slice LinesOf returns when nothing matches.
  EXPECT_TRUE(FindFormatListing("gif")->lines.empty());
}

// Lines placed by the run alone are looked up by their setting, with the value's form.
TEST(DebugListingTest, SingleLinesComeFromTheOptionRows) {
  SettingsStore s;
  ResetSettings(s, true);
  s.SetFloat(setting::kImageGamma, 1.5f);
  s.SetInt(setting::kImageHeight, 7);
  // Dither value 1 is expected to print as BAYER4.
  s.SetInt(setting::kImageDitherAlgorithm, 1);
  struct Case {
    ListingLine line;
    std::string text;
  } cases[] = {
      {ListingOf(setting::kImageGamma), "Gamma: 1.50"},
      {ListingOf(setting::kImageHeight), "Height: 7 PIXELS"},
      {ListingOf(setting::kKeepSubfolders), "Keep Subfolders: 1"},
      {ListingOf(setting::kImageDitherAlgorithm), "Image Dithering Algorithm: BAYER4"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatListingLine(c.line, s), c.text);
}

}  // namespace
}  // namespace rondix
