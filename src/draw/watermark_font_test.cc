#include "draw/watermark_font.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "draw/canvas.h"
#include "platform/fonts.h"

namespace rondix {
namespace {

struct FontDeleter {
  void operator()(WatermarkFont* f) const { FreeWatermarkFont(f); }
};

std::vector<std::string> OfferedFamilies() {
  SettingsStore settings;
  ResetSettings(settings, false);
  std::vector<std::string> families;
  std::string list = settings.Text(setting::kFonts);
  // Splits on commas while start ≤ size, so "A,B" gives "A" then "B", and an empty list gives one
  // empty entry.
  for (size_t start = 0; start <= list.size();) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    families.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  return families;
}

// Every family of the default "Fonts" list draws, in every style, with the font packages
// install-deps installs: the family itself where it is installed, else its stand-in.
TEST(WatermarkFont, EveryOfferedFamilyDrawsInEveryStyle) {
  const std::vector<std::string> families = OfferedFamilies();
  ASSERT_EQ(families, (std::vector<std::string>{"Arial", "Tahoma", "Verdana"}));
  for (const std::string& family : families) {
    std::string standIn;
    // The last matching row wins; a family without a row leaves standIn empty.
    for (const FontStandIn& row : kFontStandIns) {
      if (row.family == family) standIn = row.standIn;
    }
    for (int style = 0; style < 4; ++style) {
      WatermarkFontSpec wanted;
      wanted.family = family;
      wanted.sizePoints = 14;
      // Bit 0 selects bold and bit 1 italic, so styles 0..3 cover every combination.
      wanted.bold = style & 1;
      wanted.italic = style & 2;
      std::unique_ptr<WatermarkFont, FontDeleter> font(LoadWatermarkFont(wanted));
      ASSERT_NE(font, nullptr) << family << " style " << style;
      EXPECT_TRUE(font->installedFamily == family || font->installedFamily == standIn)
          << family << " -> " << font->installedFamily;

      auto canvas = Canvas::Create(0, 0, 120, 40);
      ASSERT_TRUE(canvas);
      ASSERT_TRUE(canvas->DrawText(*font, "Holiday 2024", 2, 2, {255, 255, 255, 255},
                                   TextRendering::Antialiased));
      const RgbaImage image = *canvas->ToStraight();
      int inked = 0;
      for (int y = 0; y < image.height; ++y) {
        // Only pixels above half opacity count, so faint antialiased edges alone cannot reach the
        // 40-pixel threshold.
        for (int x = 0; x < image.width; ++x) inked += image.At(x, y).alpha > 128;
      }
      EXPECT_GT(inked, 40) << family << " style " << style;
    }
  }
}

TEST(WatermarkFont, NamesThatOnlyReachTheFallbackAreRefused) {
  WatermarkFontSpec wanted;
  wanted.sizePoints = 12;
  // "sans-serif" is a generic name rather than an installed family, so it is refused like an
  // unknown name and the empty string.
  for (const char* family : {"No Such Family Qwzx", "sans-serif", ""}) {
    wanted.family = family;
    EXPECT_EQ(LoadWatermarkFont(wanted), nullptr) << family;
  }
}

}  // namespace
}  // namespace rondix
