/*
 * Checks the Cairo canvas and the watermark font from outside. Filled shapes are compared with
 * exact expected pixels, and a strip canvas at an offset is compared with a whole-layer canvas.
 * Text is loaded, measured and drawn with installed families. Every pixel check reads the result
 * back through ToStraight, so colours are compared with straight alpha. Fonts are held by FontPtr,
 * so they are freed through FreeWatermarkFont even when an assertion ends a test early.
 */
#include "draw/canvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace rondix {
namespace {

// Lets unique_ptr release a loaded font with FreeWatermarkFont rather than delete, so its Pango
// description is freed too.
struct FontDeleter {
  void operator()(WatermarkFont* f) const { FreeWatermarkFont(f); }
};
using FontPtr = std::unique_ptr<WatermarkFont, FontDeleter>;

// Sets only family, size, bold and underline, so italic and strike-through stay false. The pointer
// is null when loading refuses the spec, which is why callers assert on it before dereferencing.
FontPtr Font(const char* family, int size, bool bold = false, bool underline = false) {
  WatermarkFontSpec desc;
  desc.family = family;
  desc.sizePoints = size;
  desc.bold = bold;
  desc.underline = underline;
  return FontPtr(LoadWatermarkFont(desc));
}

TEST(Canvas, FillsWholePixelShapesExactly) {
  auto canvas = Canvas::Create(0, 0, 10, 10);
  ASSERT_TRUE(canvas);
  // The rectangle runs from (2,3) by 4 right and 5 down, so every edge lies on a pixel boundary:
  // columns 2..5 and rows 3..7 are fully covered and every other pixel is untouched.
  canvas->FillPath(*ParseSvgPath("M 2 3 l 4 0 l 0 5 l -4 0 Z"), {255, 0, 0, 255});
  const RgbaImage image = *canvas->ToStraight();
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 3 && y < 8;
      const Rgba expected = inside ? Rgba{255, 0, 0, 255} : Rgba{};
      EXPECT_EQ(image.At(x, y), expected) << x << "," << y;
    }
  }
}

TEST(Canvas, DiagonalEdgeIsAntialiasedAndUnpremultiplied) {
  auto canvas = Canvas::Create(0, 0, 8, 8);
  ASSERT_TRUE(canvas);
  // The triangle (0,0), (8,0), (0,8) has its long edge on x + y = 8. Pixel (3,4) spans x + y from
  // 7 to 9, so the edge halves it. Pixel (1,1) lies wholly inside and (6,6) wholly outside.
  canvas->FillPath(*ParseSvgPath("M 0 0 l 8 0 l -8 8 Z"), {0, 0, 255, 255});
  const RgbaImage image = *canvas->ToStraight();
  // A pixel cut by the diagonal is half covered; its colour stays pure blue.
  const Rgba edge = image.At(3, 4);
  EXPECT_GT(edge.alpha, 100);
  EXPECT_LT(edge.alpha, 160);
  EXPECT_EQ(edge.blue, 255);
  // With straight alpha the colour is not scaled by coverage, so the half-covered pixel still
  // reads blue 255 rather than about half of it.
  EXPECT_EQ(edge.red, 0);
  EXPECT_EQ(image.At(1, 1).alpha, 255);
  EXPECT_EQ(image.At(6, 6).alpha, 0);
}

TEST(Canvas, StripAtAnOffsetDrawsTheSamePixelsAsTheWholeLayer) {
  // The relative moves give the corners (0,0), (50,0), (43,9) and (7,9), so both slanted edges cut
  // pixels partly.
  const PathFigures band = *ParseSvgPath("M 0 0 l 50 0 l -7 9 l -36 0 Z");
  auto whole = Canvas::Create(0, 0, 50, 20);
  // The strip covers layer columns 3..22 and rows 2..11, so strip pixel (x, y) must match layer
  // pixel (x + 3, y + 2).
  auto strip = Canvas::Create(3, 2, 20, 10);
  ASSERT_TRUE(whole && strip);
  for (Canvas* c : {&*whole, &*strip}) {
    // Both canvases get identical calls in layer coordinates. The red band's left edge runs from
    // (0,0) to (7,9) across the green box, so seam pixels blend red over green.
    c->FillBox(0, 0, 7, 9, {0, 255, 0, 255});
    c->FillPath(band, {255, 0, 0, 255});
  }
  const RgbaImage a = *whole->ToStraight();
  const RgbaImage b = *strip->ToStraight();
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) {
      // Cairo may round a blended seam pixel one step differently on another surface.
      const Rgba p = b.At(x, y);
      const Rgba q = a.At(x + 3, y + 2);
      EXPECT_NEAR(p.red, q.red, 2) << x << "," << y;
      EXPECT_NEAR(p.green, q.green, 2) << x << "," << y;
      EXPECT_NEAR(p.blue, q.blue, 2) << x << "," << y;
      EXPECT_NEAR(p.alpha, q.alpha, 2) << x << "," << y;
    }
  }
}

// A zero or negative side gives nothing instead of a canvas.
TEST(Canvas, RefusesEmptySurfaces) {
  EXPECT_FALSE(Canvas::Create(0, 0, 0, 10));
  EXPECT_FALSE(Canvas::Create(0, 0, 10, -1));
}

// The loaded font reports the family the name resolved to: DejaVu Sans as itself, Arial as
// Liberation Sans.
TEST(WatermarkFont, LoadsInstalledFamiliesAndAliases) {
  FontPtr dejavu = Font("DejaVu Sans", 14);
  ASSERT_TRUE(dejavu);
  EXPECT_EQ(dejavu->installedFamily, "DejaVu Sans");
  FontPtr arial = Font("Arial", 14);
  ASSERT_TRUE(arial);
  EXPECT_EQ(arial->installedFamily, "Liberation Sans");
}

TEST(WatermarkFont, RefusesUnknownFamiliesAndSizes) {
  EXPECT_FALSE(Font("No Such Family Anywhere", 14));
  EXPECT_FALSE(Font("", 14));
  EXPECT_FALSE(Font("DejaVu Sans", 0));
  EXPECT_FALSE(Font("DejaVu Sans", -3));
  // Freeing null must be accepted without effect.
  FreeWatermarkFont(nullptr);
}

TEST(WatermarkFont, SpecFromSettings) {
  SettingsStore settings;
  ResetSettings(settings, true);
  settings.SetText(setting::kFont, "Liberation Sans");
  settings.SetInt(setting::kFontSize, 20);
  struct Case {
    int style, effect;
    bool bold, italic, underline, strike;
  };
  // Style 3 sets both bold and italic. The out-of-range values 7 and 9 leave all four flags false.
  for (const Case& c :
       {Case{0, 0, false, false, false, false}, Case{1, 1, true, false, true, false},
        Case{2, 2, false, true, false, true}, Case{3, 0, true, true, false, false},
        Case{7, 9, false, false, false, false}}) {
    settings.SetInt(setting::kFontStyle, c.style);
    settings.SetInt(setting::kFontEffect, c.effect);
    const WatermarkFontSpec desc = WatermarkFontSpecFrom(settings);
    EXPECT_EQ(desc.family, "Liberation Sans");
    EXPECT_EQ(desc.sizePoints, 20);
    EXPECT_EQ(desc.bold, c.bold) << c.style;
    EXPECT_EQ(desc.italic, c.italic) << c.style;
    EXPECT_EQ(desc.underline, c.underline) << c.effect;
    EXPECT_EQ(desc.strikeThrough, c.strike) << c.effect;
  }
}

TEST(MeasureText, RasterSizesAreWholePixelsAndFollowTheFont) {
  FontPtr font = Font("DejaVu Sans", 14);
  FontPtr bold = Font("DejaVu Sans", 14, true);
  FontPtr big = Font("DejaVu Sans", 28);
  ASSERT_TRUE(font && bold && big);
  const TextExtent sample = *MeasureText(*font, "Sample", TextRendering::Raster);
  // A raster width equals its own truncation to int only when it is a whole number.
  EXPECT_EQ(sample.width, static_cast<int>(sample.width));
  // 14 points at 96 dpi are 18.67 pixels: a line is a little taller than that.
  EXPECT_GE(sample.height, 19);
  EXPECT_LE(sample.height, 26);
  EXPECT_GT(sample.width, 40);
  EXPECT_GT(MeasureText(*font, "Sample Sample", TextRendering::Raster)->width, sample.width);
  EXPECT_GT(MeasureText(*bold, "Sample", TextRendering::Raster)->width, sample.width);
  // 28 points is twice 14, so the line height should nearly double; the check asks for more than
  // 1.7 times.
  EXPECT_GT(MeasureText(*big, "Sample", TextRendering::Raster)->height, sample.height * 1.7);
  // Smooth metrics stay close to the raster ones.
  EXPECT_NEAR(MeasureText(*font, "Sample", TextRendering::Antialiased)->width, sample.width, 4);
  // Invalid UTF-8 is measured, not refused.
  EXPECT_GT(MeasureText(*font,
                        "a\xff"
                        "b",
                        TextRendering::Raster)
                ->width,
            0);
}

// Collects the distinct alpha values of an image. Raster text must give exactly {0, 255}, while
// smooth edges give many levels in between.
std::set<int> Alphas(const RgbaImage& image) {
  std::set<int> alphas;
  for (const Rgba& p : image.pixels) alphas.insert(p.alpha);
  return alphas;
}

TEST(DrawText, RasterTextHasNoSmoothingAntialiasedTextHas) {
  FontPtr font = Font("DejaVu Sans", 20);
  ASSERT_TRUE(font);
  auto raster = Canvas::Create(0, 0, 120, 40);
  auto smooth = Canvas::Create(0, 0, 120, 40);
  ASSERT_TRUE(raster && smooth);
  ASSERT_TRUE(raster->DrawText(*font, "Wave 8", 2, 2, {255, 255, 255, 255}, TextRendering::Raster));
  ASSERT_TRUE(
      smooth->DrawText(*font, "Wave 8", 2, 2, {255, 0, 0, 255}, TextRendering::Antialiased));
  EXPECT_EQ(Alphas(*raster->ToStraight()), (std::set<int>{0, 255}));
  const RgbaImage s = *smooth->ToStraight();
  EXPECT_GT(Alphas(s).size(), 10u);
  // Every covered pixel of the antialiased text must keep pure red, because straight alpha carries
  // coverage only in alpha.
  for (const Rgba& p : s.pixels) {
    if (p.alpha != 0) {
      EXPECT_EQ(p.red, 255);
    }
  }
}

TEST(DrawText, UnderlineAddsALineBelowTheText) {
  FontPtr plain = Font("DejaVu Sans", 20);
  FontPtr underlined = Font("DejaVu Sans", 20, false, true);
  ASSERT_TRUE(plain && underlined);
  // Returns the lowest row holding any ink and the largest inked-pixel count found in one row.
  // "ooo" has no descenders, so an underline should add a lower row that is also wider than any
  // row of the glyphs.
  const auto rowsWithInk = [](const WatermarkFont& font) {
    auto canvas = Canvas::Create(0, 0, 100, 40);
    canvas->DrawText(font, "ooo", 0, 0, {0, 0, 0, 255}, TextRendering::Raster);
    const RgbaImage image = *canvas->ToStraight();
    int lowest = -1;
    int widest = 0;
    for (int y = 0; y < image.height; ++y) {
      int count = 0;
      for (int x = 0; x < image.width; ++x) count += image.At(x, y).alpha != 0;
      if (count) lowest = y;
      widest = std::max(widest, count);
    }
    return std::pair{lowest, widest};
  };
  const auto [plainLowest, plainWidest] = rowsWithInk(*plain);
  const auto [lineLowest, lineWidest] = rowsWithInk(*underlined);
  EXPECT_GT(lineLowest, plainLowest);
  EXPECT_GT(lineWidest, plainWidest);
}

TEST(DrawText, TextOnAStripLandsInLayerCoordinates) {
  FontPtr font = Font("DejaVu Sans", 14);
  ASSERT_TRUE(font);
  auto whole = Canvas::Create(0, 0, 80, 30);
  auto strip = Canvas::Create(10, 5, 60, 20);
  for (Canvas* c : {&*whole, &*strip}) {
    // The text sits at layer (12,6), which is strip (2,1). Raster alpha is only 0 or 255, so the
    // two canvases can be compared exactly.
    c->DrawText(*font, "Hi there", 12, 6, {0, 0, 0, 255}, TextRendering::Raster);
  }
  const RgbaImage a = *whole->ToStraight();
  const RgbaImage b = *strip->ToStraight();
  int ink = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 60; ++x) {
      EXPECT_EQ(b.At(x, y).alpha, a.At(x + 10, y + 5).alpha);
      ink += b.At(x, y).alpha != 0;
    }
  }
  // Requires some ink inside the strip, so the equality above cannot pass on two empty images.
  EXPECT_GT(ink, 20);
}

}  // namespace
}  // namespace rondix
