#include "platform/fonts.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace rondix {
namespace {

// Needs fonts-dejavu-core and fonts-liberation2.
TEST(Fonts, AvailabilityFollowsFamilyOrMetricAlias) {
  struct Case {
    const char* family;
    const char* resolved;  // nullptr: not available
  } cases[] = {
      {"DejaVu Sans", "DejaVu Sans"},
      {"dejavu sans", "DejaVu Sans"},
      {"Liberation Sans", "Liberation Sans"},
      {"Arial", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
      // Stand-ins of the offered Windows families that are not installed.
      {"Tahoma", "DejaVu Sans"},
      {"verdana", "DejaVu Sans"},
      {"Comic Sans MS", nullptr},
      {"NoSuchFontXyz", nullptr},
      {"sans-serif", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    // Availability and resolution must agree for every case.
    EXPECT_EQ(FontFamilyAvailable(c.family), c.resolved != nullptr) << c.family;
    auto font = ResolveFontFamily(c.family, false, false);
    if (c.resolved == nullptr) {
      // An unavailable family must also give no ResolvedFont.
      EXPECT_FALSE(font.has_value()) << c.family;
      continue;
    }
    ASSERT_TRUE(font.has_value()) << c.family;
    EXPECT_EQ(font->family, c.resolved);
    // The file must exist as a regular file, not merely be a non-empty string.
    EXPECT_TRUE(std::filesystem::is_regular_file(font->file)) << font->file;
  }
}

// The stand-ins come from the font packages install-deps installs, whatever else is there.
TEST(Fonts, EveryStandInIsInstalled) {
  for (const FontStandIn& row : kFontStandIns) {
    auto font = ResolveFontFamily(row.standIn, false, false);
    ASSERT_TRUE(font.has_value()) << row.standIn;
    EXPECT_EQ(font->family, row.standIn);
    EXPECT_TRUE(FontFamilyAvailable(row.family)) << row.family;
  }
}

TEST(Fonts, StyleSelectsTheFace) {
  struct Case {
    bool bold, italic;
    const char* file;
  } cases[] = {
      {false, false, "LiberationSans-Regular.ttf"},
      {true, false, "LiberationSans-Bold.ttf"},
      {false, true, "LiberationSans-Italic.ttf"},
      {true, true, "LiberationSans-BoldItalic.ttf"},
  };
  for (const Case& c : cases) {
    // Arial reaches Liberation Sans through its metric alias, and the weight and slant in the
    // pattern choose the face.
    auto font = ResolveFontFamily("Arial", c.bold, c.italic);
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->family, "Liberation Sans");
    // Only the file name is compared, because the folder the fonts are installed in varies.
    EXPECT_EQ(std::filesystem::path(font->file).filename(), c.file);
  }
}

}  // namespace
}  // namespace rondix
