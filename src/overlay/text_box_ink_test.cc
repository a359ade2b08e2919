// The text box holds every glyph it draws, for the offered fonts at every common size,
// smooth and raster, one line and several.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "overlay/watermark.h"

namespace rondix {
namespace {

struct FontDeleter {
  void operator()(WatermarkFont* f) const { FreeWatermarkFont(f); }
};

struct Ink {
  int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
};

// Draws the lines of `box` as the overlay does, but on a canvas with a margin of `margin`
// around the box, and returns where any pixel was touched, in box coordinates.
Ink DrawnInk(const WatermarkFont& font, const TextBoxLayout& box, TextRendering rendering) {
  constexpr int margin = 40;
  std::optional<Canvas> canvas =
      Canvas::Create(0, 0, box.width + 2 * margin, box.height + 2 * margin);
  EXPECT_TRUE(canvas);
  if (!canvas) return {};
  for (const TextBoxLine& line : box.lines) {
    canvas->DrawText(font, line.text, line.x + margin, line.y + margin, {0, 0, 0, 255}, rendering);
  }
  const RgbaImage pixels = *canvas->ToStraight();
  Ink ink;
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      if (pixels.At(x, y).alpha == 0) continue;
      ink.left = std::min(ink.left, x - margin);
      ink.top = std::min(ink.top, y - margin);
      ink.right = std::max(ink.right, x - margin + 1);
      ink.bottom = std::max(ink.bottom, y - margin + 1);
    }
  }
  return ink;
}

TEST(TextBox, HoldsEveryDrawnGlyphWithItsPaddingOutside) {
  struct Text {
    const char* text;
    int alignment;
  };
  // The default text, and lines that start and end with overhanging glyphs.
  const Text texts[] = {{"Pelloran TGA to PNG", 0},
                        {"jfy Wg%eol%AVJ fj", 0},
                        {"jfy Wg%eol%AVJ fj", 1},
                        {"jfy Wg%eol%AVJ fj", 2}};
  int checked = 0;
  for (const char* family : {"Arial", "Tahoma", "Verdana", "DejaVu Sans"}) {
    for (int style = 0; style < 4; style += 3) {  // regular, bold italic
      for (int size = 8; size <= 36; ++size) {
        WatermarkFontSpec wanted;
        wanted.family = family;
        wanted.sizePoints = size;
        wanted.bold = style & 1;
        wanted.italic = style & 2;
        std::unique_ptr<WatermarkFont, FontDeleter> font(LoadWatermarkFont(wanted));
        ASSERT_TRUE(font) << family;
        for (bool antialiased : {false, true}) {
          for (int padding : {0, 3}) {
            for (const Text& t : texts) {
              TextBoxStyle boxStyle;
              boxStyle.padding = padding;
              boxStyle.alignment = t.alignment;
              boxStyle.antialiased = antialiased;
              const TextBoxLayout box = LayOutTextBox(*font, t.text, boxStyle);
              const Ink ink = DrawnInk(
                  *font, box, antialiased ? TextRendering::Antialiased : TextRendering::Raster);
              const std::string where = std::string(family) + " " + std::to_string(size) +
                                        "pt style " + std::to_string(style) +
                                        (antialiased ? " smooth" : " raster") + " padding " +
                                        std::to_string(padding) + " \"" + t.text + "\" align " +
                                        std::to_string(t.alignment);
              ASSERT_LE(ink.left, ink.right) << where;  // something was drawn
              EXPECT_GE(ink.left, padding) << where;
              EXPECT_GE(ink.top, padding) << where;
              EXPECT_LE(ink.right, box.width - padding) << where << " box " << box.width;
              EXPECT_LE(ink.bottom, box.height - padding) << where << " box " << box.height;
              ++checked;
            }
          }
        }
      }
    }
  }
  EXPECT_EQ(checked, 4 * 2 * 29 * 2 * 2 * 4);
}

}  // namespace
}  // namespace rondix
