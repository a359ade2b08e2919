/*
 * Checks the watermark from the position table up to whole conversion runs. The WatermarkTest
 * fixture keeps settings, font, file facts and output encoding as members. Each draw re-reads the
 * run's parameters from the settings, so changing a setting between draws takes effect at the next
 * one. The tests cover text layout, raster and smooth box drawing, opacities, picture tinting,
 * cutting and rotation, and the cases that leave no watermark. PictureRunTest runs several files
 * on three workers, with a counting loader, to show the picture is read once per run.
 */
#include "overlay/watermark.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "core/settings_test_util.h"
#include "image/bitmap_test_util.h"
#include "image/pixel_limit.h"
#include "overlay/linked_steps.h"
#include "run/conversion_run.h"
#include "run/output_encoding.h"
#include "support/tga_writer.h"

namespace rondix {
namespace {

using testing::GetRgb;
using testing::MakeImage;
using testing::Rgb;
using testing::SameRgb;

// Lets unique_ptr release fonts through FreeWatermarkFont.
struct FontDeleter {
  void operator()(WatermarkFont* f) const { FreeWatermarkFont(f); }
};
using FontPtr = std::unique_ptr<WatermarkFont, FontDeleter>;

// Sets only family and size; bold and italic keep the spec's defaults.
FontPtr LoadFont(const char* family, int size) {
  WatermarkFontSpec desc;
  desc.family = family;
  desc.sizePoints = size;
  return FontPtr(LoadWatermarkFont(desc));
}

// -1 in every field means nothing changed, so an untouched image compares equal to Bounds{}.
struct Bounds {
  int left = -1, top = -1, right = -1, bottom = -1;  // right and bottom exclusive
  bool operator==(const Bounds&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Bounds& b) {
  return os << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}

// Where the image differs from `background`.
Bounds Changed(FIBITMAP* image, RGBQUAD background) {
  // Starts at -1, so images with no differing pixel return Bounds{}.
  Bounds b;
  const int w = static_cast<int>(FreeImage_GetWidth(image));
  const int h = static_cast<int>(FreeImage_GetHeight(image));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (SameRgb(GetRgb(image, x, y), background)) continue;
      // The b.left < 0 test comes first so that the first changed pixel sets it regardless of the
      // -1.
      if (b.left < 0 || x < b.left) b.left = x;
      // Set once, at the first row in scan order that holds a change.
      if (b.top < 0) b.top = y;
      b.right = std::max(b.right, x + 1);
      // Each later changed row moves the bottom, so it ends one past the last changed row.
      b.bottom = y + 1;
    }
  }
  return b;
}

class WatermarkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test starts from the default settings, a 14-point DejaVu Sans, and PNG output at 24
    // bits.
    settings = testing::DefaultSettings();
    font = LoadFont("DejaVu Sans", 14);
    ASSERT_TRUE(font);
    output.extension = "png";
    output.targetBitsPerPixel = 24;
  }
  // The run's watermark as the current settings make it, the picture loaded once.
  WatermarkContext Context() {
    // Re-read on each call so that settings changed since the last draw are used. The returned
    // context refers to the fixture's members, so it stays valid for the whole test.
    watermark = ReadWatermarkParams(settings, kDefaultMaxPixels);
    watermark.font = font.get();
    // Builds the picture here, as a run would, once per parameter read.
    if (watermark.kind == 2) watermark.picture = BuildImageOverlay(watermark);
    return WatermarkContext{watermark, file, output};
  }
  RunContext Run() {
    RunContext run{settings, project, progress, font.get(), {}};
    // The run uses the program's own drawing steps unless a test replaces them.
    run.overlays = &LinkedOverlaySteps();
    return run;
  }

  // A text watermark whose box is one solid colour, so its place shows in the pixels.
  void SolidTextBox(const char* text, const char* colour = "0000FF") {
    // Font and background get the same colour at full opacity, so the whole box is one colour and
    // the changed area is exactly the box.
    settings.SetInt(setting::kDoWatermark, 1);
    settings.SetText(setting::kWatermarkText, text);
    settings.SetText(setting::kFontColor, colour);
    settings.SetText(setting::kBackColor, colour);
    settings.SetInt(setting::kBackOpacity, 255);
    settings.SetInt(setting::kTextOpacity, 255);
  }
  // Size of the overlay the current settings give for a width x height image.
  std::pair<int, int> OverlaySize(int width, int height) {
    WatermarkContext ctx = Context();
    // Built for the given size, so tokens such as "%width%" expand to it.
    Bitmap overlay(BuildTextOverlay(ctx, width, height));
    if (!overlay) return {0, 0};
    return {static_cast<int>(FreeImage_GetWidth(overlay.get())),
            static_cast<int>(FreeImage_GetHeight(overlay.get()))};
  }
  Bitmap Draw(Bitmap image) {
    WatermarkContext ctx = Context();
    // The pipeline size passed on is the image's own.
    const auto width = static_cast<int>(image.width());
    const auto height = static_cast<int>(image.height());
    return DrawWatermark(std::move(image), width, height, ctx);
  }
  std::string SavePicture(const Bitmap& picture, const char* name,
                          FREE_IMAGE_FORMAT format = FIF_PNG) {
    // Saved inside the scratch folder.
    const std::string path = scratch.File(name);
    EXPECT_TRUE(FreeImage_Save(format, picture.get(), path.c_str(), 0));
    return path;
  }
  void PictureWatermark(const std::string& path) {
    // Picture watermark at position 0 with zero offsets, so it starts at the image's top-left
    // corner.
    settings.SetInt(setting::kDoWatermark, 2);
    settings.SetText(setting::kWatermarkImage, path);
    settings.SetInt(setting::kWatermarkImagePosition, 0);
    settings.SetInt(setting::kWatermarkImageXOffset, 0);
    settings.SetInt(setting::kWatermarkImageYOffset, 0);
  }

  SettingsStore settings;
  WatermarkParams watermark;
  FileFacts file;
  OutputEncoding output;
  Project project;
  ConversionProgress progress;
  FontPtr font;
  fixture::ScratchFolder scratch;
};

// Near columns use the offsets, centred ones drop them, and far ones subtract them.
TEST(PlaceOverlay, PositionTable) {
  struct Case {
    int position, x, y;
  };
  // Area 400 x 300, overlay 101 x 51, offsets 10 and 7.
  for (const Case& c : {Case{0, 10, 7}, Case{1, 149, 7}, Case{2, 289, 7}, Case{3, 10, 124},
                        Case{4, 149, 124}, Case{5, 289, 124}, Case{6, 10, 242}, Case{7, 149, 242},
                        Case{8, 289, 242}, Case{9, 0, 0}, Case{-1, 0, 0}}) {
    // Example: centre x is (400 - 101) / 2 = 149 and far x is 400 - 101 - 10 = 289. Centre y is
    // (300 - 51) / 2 = 124 and far y is 300 - 51 - 7 = 242. Positions 9 and -1 fall outside the
    // table.
    const OverlayPosition at = PlaceOverlay(c.position, 400, 300, 101, 51, 10, 7);
    EXPECT_EQ(at.x, c.x) << c.position;
    EXPECT_EQ(at.y, c.y) << c.position;
  }
  // Centring drops the fraction toward zero, also when the overlay is larger.
  EXPECT_EQ(PlaceOverlay(4, 100, 100, 103, 103, 0, 0).x, -1);
}

TEST_F(WatermarkTest, TextBoxGoesWhereThePositionSays) {
  SolidTextBox("Sample");
  settings.SetInt(setting::kTextPadding, 3);
  settings.SetInt(setting::kTextXOffset, 10);
  settings.SetInt(setting::kTextYOffset, 7);
  // Frame left 20, right 30, top 40 and bottom 50, used only in the last boundary case.
  settings.SetInt(setting::kSolidLeft, 20);
  settings.SetInt(setting::kSolidRight, 30);
  settings.SetInt(setting::kSolidTop, 40);
  settings.SetInt(setting::kSolidBottom, 50);
  // Measured once: the box does not depend on the frame or on the position.
  const auto [ow, oh] = OverlaySize(400, 300);
  ASSERT_GT(ow, 40);
  ASSERT_GT(oh, 20);

  struct Boundary {
    int doFrame, boundary, originX, originY, areaW, areaH;
  };
  // Inside the frame only when a frame is on and the boundary is "FRAME".
  for (const Boundary& b : {Boundary{0, 0, 0, 0, 400, 300}, Boundary{1, 0, 0, 0, 400, 300},
                            Boundary{0, 1, 0, 0, 400, 300}, Boundary{1, 1, 20, 40, 350, 210}}) {
    settings.SetInt(setting::kDoFrame, b.doFrame);
    settings.SetInt(setting::kTextBoundary, b.boundary);
    // Columns mirror PlaceOverlay: near with offset 10, centred without offset, far minus offset
    // 10.
    const int xs[3] = {10, (b.areaW - ow) / 2, b.areaW - ow - 10};
    const int ys[3] = {7, (b.areaH - oh) / 2, b.areaH - oh - 7};
    for (int position = 0; position < 9; ++position) {
      settings.SetInt(setting::kTextPosition, position);
      Bitmap out = Draw(MakeImage(400, 300, 24, Rgb(0, 0, 0)));
      ASSERT_TRUE(out);
      // position % 3 picks the column and position / 3 picks the row, as in the position table.
      const int x = b.originX + xs[position % 3];
      const int y = b.originY + ys[position / 3];
      EXPECT_EQ(Changed(out.get(), Rgb(0, 0, 0)), (Bounds{x, y, x + ow, y + oh}))
          << "position " << position << " frame " << b.doFrame << " boundary " << b.boundary;
    }
  }
}

TEST_F(WatermarkTest, FrameBoundaryPutsTheTopLeftInsideTheFrame) {
  SolidTextBox("Sample");
  settings.SetInt(setting::kDoFrame, 1);
  for (SettingName name :
       {setting::kSolidLeft, setting::kSolidRight, setting::kSolidTop, setting::kSolidBottom}) {
    // A 20-pixel frame on every side.
    settings.SetInt(name, 20);
  }
  settings.SetInt(setting::kTextPosition, 0);
  settings.SetInt(setting::kTextXOffset, 0);
  settings.SetInt(setting::kTextYOffset, 0);
  settings.SetInt(setting::kTextBoundary, 1);
  Bitmap inside = Draw(MakeImage(200, 100, 24, Rgb(0, 0, 0)));
  // Boundary "FRAME" with zero offsets puts the box's top-left at the frame's inner corner.
  EXPECT_EQ(Changed(inside.get(), Rgb(0, 0, 0)).left, 20);
  EXPECT_EQ(Changed(inside.get(), Rgb(0, 0, 0)).top, 20);
  settings.SetInt(setting::kTextBoundary, 0);
  Bitmap onFrame = Draw(MakeImage(200, 100, 24, Rgb(0, 0, 0)));
  // Boundary 0 lays it out over the whole image, frame included.
  EXPECT_EQ(Changed(onFrame.get(), Rgb(0, 0, 0)).left, 0);
  EXPECT_EQ(Changed(onFrame.get(), Rgb(0, 0, 0)).top, 0);
}

TEST_F(WatermarkTest, RightAlignedLinesEndAtThePadding) {
  TextBoxStyle style;
  style.padding = 5;
  style.alignment = 2;
  style.leading = 4;
  // Right alignment, padding 5 and leading 4 for a short line over a long one.
  const TextBoxLayout box = LayOutTextBox(*font, "A%eol%BBBB", style);
  ASSERT_EQ(box.lines.size(), 2u);
  EXPECT_EQ(box.lines[0].text, "A");
  EXPECT_EQ(box.lines[1].text, "BBBB");
  const TextExtent a = *MeasureText(*font, "A", TextRendering::Raster);
  const TextExtent bbbb = *MeasureText(*font, "BBBB", TextRendering::Raster);
  const int lineHeight = static_cast<int>(std::max(a.height, bbbb.height));
  // The widest line plus padding on both sides.
  EXPECT_EQ(box.width, static_cast<int>(bbbb.width) + 10);
  // Two line heights, one leading between them, and the padding above and below.
  EXPECT_EQ(box.height, 2 * lineHeight + 4 + 10);
  // The short line ends at the right padding.
  EXPECT_EQ(box.lines[0].x + static_cast<int>(a.width), box.width - 5);
  // The long line fills the width, so right alignment puts it at the padding: box.width - bbbb - 5
  // = 5.
  EXPECT_EQ(box.lines[1].x, 5);
  EXPECT_EQ(box.lines[0].y, 5);
  EXPECT_EQ(box.lines[1].y, 5 + lineHeight + 4);

  // The drawn text stays inside each line's cell, the short line right of the long one's start.
  SolidTextBox("A%eol%BBBB", "FFFFFF");
  // White text on a black box, so a red channel of 255 marks a text pixel.
  settings.SetText(setting::kBackColor, "000000");
  settings.SetInt(setting::kTextPadding, 5);
  settings.SetInt(setting::kTextAlignment, 2);
  settings.SetInt(setting::kFontLeading, 4);
  WatermarkContext ctx = Context();
  Bitmap overlay(BuildTextOverlay(ctx, 100, 100));
  ASSERT_TRUE(overlay);
  ASSERT_EQ(static_cast<int>(FreeImage_GetWidth(overlay.get())), box.width);
  ASSERT_EQ(static_cast<int>(FreeImage_GetHeight(overlay.get())), box.height);
  int firstLineLeft = box.width;
  int secondLineLeft = box.width;
  for (int y = 0; y < box.height; ++y) {
    for (int x = 0; x < box.width; ++x) {
      if (GetRgb(overlay.get(), x, y).rgbRed != 255) continue;
      EXPECT_LT(x, box.width - 5 + 2) << x << "," << y;  // a glyph may overhang a pixel
      // Rows above the second line's top count for the first line.
      int& left = y < box.lines[1].y ? firstLineLeft : secondLineLeft;
      left = std::min(left, x);
    }
  }
  EXPECT_GE(firstLineLeft, box.lines[0].x);
  EXPECT_GE(secondLineLeft, 5);
  // The short right-aligned line starts well right of the long line's start.
  EXPECT_GT(firstLineLeft, secondLineLeft + 20);
}

TEST_F(WatermarkTest, LineBreaksInAnyCaseAndAlignments) {
  TextBoxStyle style;
  style.padding = 2;
  // Breaks match in any case: three lines.
  EXPECT_EQ(LayOutTextBox(*font, "Line1%EOL%Line2%Eol%x", style).lines.size(), 3u);
  // Spaces inside the token stop it from matching, so the text stays one line.
  EXPECT_EQ(LayOutTextBox(*font, "no break % eol %", style).lines.size(), 1u);

  const TextExtent wide = *MeasureText(*font, "Wider line", TextRendering::Raster);
  const TextExtent i = *MeasureText(*font, "i", TextRendering::Raster);
  struct Case {
    int alignment;
    int expectedX;
  };
  // The widest line plus padding 2 on both sides.
  const int boxWidth = static_cast<int>(wide.width) + 4;
  const int spare = boxWidth - static_cast<int>(i.width);
  // Centre is HalfOfRounded(spare) = (spare + 1) / 2 for a non-negative spare. Right is spare
  // minus the padding. An unknown alignment such as 7 gives 0.
  for (const Case& c : {Case{0, 2}, Case{1, (spare + 1) / 2}, Case{2, spare - 2}, Case{7, 0}}) {
    style.alignment = c.alignment;
    const TextBoxLayout box = LayOutTextBox(*font, "Wider line%eol%i", style);
    EXPECT_EQ(box.width, boxWidth);
    EXPECT_EQ(box.lines[1].x, c.expectedX) << c.alignment;
  }
  // Antialiased lines are placed by their smooth width, rounded; the box keeps its raster size
  // except where smooth glyphs would reach past it: then it grows by a pixel or two and every
  // line moves with it (here the long line, placed by its wider smooth width, at the right).
  style.antialiased = true;
  const TextExtent rasterLine = *MeasureText(*font, "iiiiiiiiii", TextRendering::Raster);
  const TextExtent smoothLine = *MeasureText(*font, "iiiiiiiiii", TextRendering::Antialiased);
  const int smoothWidth = static_cast<int>(std::lround(smoothLine.width));
  ASSERT_NE(smoothWidth, static_cast<int>(rasterLine.width));  // else the rows prove nothing
  const int smoothSpare = boxWidth - smoothWidth;
  // Same expectations, but computed from the rounded smooth width of the short line.
  for (const Case& c : {Case{0, 2}, Case{1, (smoothSpare + 1) / 2}, Case{2, smoothSpare - 2}}) {
    style.alignment = c.alignment;
    const TextBoxLayout box = LayOutTextBox(*font, "Wider line%eol%iiiiiiiiii", style);
    // How much HoldInk widened the box beyond the raster width.
    const int grown = box.width - boxWidth;
    EXPECT_GE(grown, 0) << "antialiased " << c.alignment;
    EXPECT_LE(grown, 2) << "antialiased " << c.alignment;
    // Right-aligned, the long line's wider smooth width pushes it left of the padding. The box
    // then grows on the left, and every line moves right by the growth.
    EXPECT_EQ(box.lines[1].x, c.expectedX + (c.alignment == 2 ? grown : 0))
        << "antialiased " << c.alignment;
  }
  style.antialiased = false;
  // A single line always starts at the padding.
  style.alignment = 2;
  // Alignment applies only to texts with breaks, so a single line stays at the padding.
  EXPECT_EQ(LayOutTextBox(*font, "i", style).lines[0].x, 2);
  // Several lines are at least 10 pixels wide.
  EXPECT_EQ(LayOutTextBox(*font, "%eol%", style).width, 10 + 4);
}

TEST_F(WatermarkTest, BoxOpacity) {
  SolidTextBox("Sample");
  settings.SetText(setting::kBackColor, "FFFFFF");
  settings.SetInt(setting::kTextPosition, 0);
  settings.SetInt(setting::kTextXOffset, 0);
  settings.SetInt(setting::kTextYOffset, 0);
  // Padding 10 makes pixel (2, 2) part of the bare box with no glyph, at the top-left because
  // position and offsets are 0.
  settings.SetInt(setting::kTextPadding, 10);
  for (int antialiasing : {0, 1}) {
    // Each opacity is checked for both the raster and the smooth drawing path.
    settings.SetInt(setting::kTextAntialiasing, antialiasing);
    // The default back opacity 1 leaves the box practically invisible.
    settings.SetInt(setting::kBackOpacity, 1);
    Bitmap faint = Draw(MakeImage(300, 100, 24, Rgb(0, 0, 0)));
    EXPECT_LE(GetRgb(faint.get(), 2, 2).rgbRed, 1) << antialiasing;
    // 255: a solid box.
    settings.SetInt(setting::kBackOpacity, 255);
    Bitmap solid = Draw(MakeImage(300, 100, 24, Rgb(0, 0, 0)));
    // White box over black at full opacity.
    EXPECT_TRUE(SameRgb(GetRgb(solid.get(), 2, 2), Rgb(255, 255, 255))) << antialiasing;
    // 128: half and half.
    settings.SetInt(setting::kBackOpacity, 128);
    Bitmap half = Draw(MakeImage(300, 100, 24, Rgb(0, 0, 0)));
    // White at alpha 128 over black lands within one of 128.
    EXPECT_NEAR(GetRgb(half.get(), 2, 2).rgbRed, 128, 1) << antialiasing;
  }
}

TEST_F(WatermarkTest, RasterTextIsWrittenNotBlended) {
  SolidTextBox("WWW", "FF0000");
  settings.SetText(setting::kBackColor, "0000FF");
  settings.SetInt(setting::kBackOpacity, 255);
  settings.SetInt(setting::kTextOpacity, 255);
  // Raster text by default: red text on a fully opaque blue box.
  WatermarkContext ctx = Context();
  Bitmap overlay(BuildTextOverlay(ctx, 100, 100));
  ASSERT_TRUE(overlay);
  int red = 0;
  for (unsigned y = 0; y < FreeImage_GetHeight(overlay.get()); ++y) {
    for (unsigned x = 0; x < FreeImage_GetWidth(overlay.get()); ++x) {
      const RGBQUAD p = GetRgb(overlay.get(), static_cast<int>(x), static_cast<int>(y));
      const bool text = SameRgb(p, Rgb(255, 0, 0));
      // Raster text is not blended, so each pixel is either the text colour or the box colour.
      ASSERT_TRUE(text || SameRgb(p, Rgb(0, 0, 255)));
      ASSERT_EQ(p.rgbReserved, 255);
      red += text;
    }
  }
  // Enough red pixels to show that text was drawn.
  EXPECT_GT(red, 30);

  // Text opacity is the text pixels' own alpha, written over the box's.
  settings.SetInt(setting::kTextOpacity, 100);
  settings.SetInt(setting::kBackOpacity, 30);
  Bitmap faded(BuildTextOverlay(Context(), 100, 100));
  std::set<int> alphas;
  for (unsigned y = 0; y < FreeImage_GetHeight(faded.get()); ++y) {
    for (unsigned x = 0; x < FreeImage_GetWidth(faded.get()); ++x) {
      alphas.insert(GetRgb(faded.get(), static_cast<int>(x), static_cast<int>(y)).rgbReserved);
    }
  }
  // Only the two alphas appear, so no pixel mixes the box and text opacities.
  EXPECT_EQ(alphas, (std::set<int>{30, 100}));
}

TEST_F(WatermarkTest, AntialiasedTextBlendsOverItsBox) {
  SolidTextBox("WWW", "FF0000");
  settings.SetText(setting::kBackColor, "0000FF");
  // The smooth path blends text coverage into the box colour.
  settings.SetInt(setting::kTextAntialiasing, 1);
  settings.SetInt(setting::kBackOpacity, 255);
  settings.SetInt(setting::kTextOpacity, 255);
  WatermarkContext ctx = Context();
  Bitmap overlay(BuildTextOverlay(ctx, 100, 100));
  ASSERT_TRUE(overlay);
  bool sawRed = false, sawBlend = false;
  for (unsigned y = 0; y < FreeImage_GetHeight(overlay.get()); ++y) {
    for (unsigned x = 0; x < FreeImage_GetWidth(overlay.get()); ++x) {
      const RGBQUAD p = GetRgb(overlay.get(), static_cast<int>(x), static_cast<int>(y));
      EXPECT_EQ(p.rgbReserved, 255);
      // With full opacities, every pixel is a mix of red and blue whose channels add to 255.
      EXPECT_EQ(p.rgbRed + p.rgbBlue, 255) << x << "," << y;  // red over blue, nothing else
      sawRed = sawRed || p.rgbRed == 255;
      sawBlend = sawBlend || (p.rgbRed > 40 && p.rgbRed < 215);
    }
  }
  EXPECT_TRUE(sawRed);
  // Both full-coverage and partly covered pixels must occur.
  EXPECT_TRUE(sawBlend);
}

TEST_F(WatermarkTest, TextShowsThisFilesSizeAndDepth) {
  SolidTextBox("%width%x%height% %bpp%");
  // Stale facts that the overlay must not show.
  file.finalWidth = 4000;  // what the previous file left behind
  file.finalHeight = 3000;
  // With automatic depth, the expected text carries the loaded 32 bits.
  output.automaticDepth = true;
  file.loadedBitsPerPixel = 32;
  const auto [ow, oh] = OverlaySize(123, 45);
  // The box matches the text expanded with this file's 123 x 45, not with the stale 4000 x 3000.
  EXPECT_EQ(ow, static_cast<int>(MeasureText(*font, "123x45 32", TextRendering::Raster)->width));
}

TEST_F(WatermarkTest, PictureGreyscaleAndOpacity) {
  // A 20 x 10 pure red picture.
  const std::string path = SavePicture(MakeImage(20, 10, 24, Rgb(255, 0, 0)), "red.png");
  PictureWatermark(path);
  settings.SetInt(setting::kWatermarkImageGreyscale, 1);
  Bitmap grey = Draw(MakeImage(50, 50, 24, Rgb(0, 0, 0)));
  // Greyscale red: 77 * 255 / 256 = 76 in every channel.
  EXPECT_TRUE(SameRgb(GetRgb(grey.get(), 5, 5), Rgb(76, 76, 76)));
  // The picture covers only its own 20 x 10 at the top-left.
  EXPECT_EQ(Changed(grey.get(), Rgb(0, 0, 0)), (Bounds{0, 0, 20, 10}));

  settings.SetInt(setting::kWatermarkImageGreyscale, 0);
  // Half opacity on a picture without alpha gives every pixel alpha 128.
  settings.SetInt(setting::kWatermarkImageOpacity, 128);
  Bitmap half = Draw(MakeImage(50, 50, 24, Rgb(0, 0, 255)));
  // Alpha 128: (128 * 255 + 127 * 0 + 127) / 255 and (128 * 0 + 127 * 255 + 127) / 255.
  EXPECT_TRUE(SameRgb(GetRgb(half.get(), 5, 5), Rgb(128, 0, 127)));
  // Over its own colour the picture leaves every pixel as it was.
  Bitmap same = Draw(MakeImage(50, 50, 24, Rgb(255, 0, 0)));
  // No pixel changed.
  EXPECT_EQ(Changed(same.get(), Rgb(255, 0, 0)), Bounds{});

  // A picture with alpha: opacity scales it.
  const std::string alphaPath =
      SavePicture(MakeImage(20, 10, 32, Rgb(255, 255, 255, 128)), "alpha.png");
  settings.SetText(setting::kWatermarkImage, alphaPath);
  settings.SetInt(setting::kWatermarkImageOpacity, 255);
  Bitmap translucent = Draw(MakeImage(50, 50, 24, Rgb(0, 0, 0)));
  // Alpha 128 scaled by opacity 255 keeps 128, so white over black gives a red channel of 128.
  EXPECT_EQ(GetRgb(translucent.get(), 5, 5).rgbRed, 128);
  settings.SetInt(setting::kWatermarkImageOpacity, 0);
  Bitmap invisible = Draw(MakeImage(50, 50, 24, Rgb(0, 0, 0)));
  // Opacity 0 scales every alpha to nothing.
  EXPECT_EQ(Changed(invisible.get(), Rgb(0, 0, 0)), Bounds{});
}

TEST_F(WatermarkTest, PictureIsCutAtTheRightKeepingItsLeftPart) {
  const Bitmap picture = MakeImage(100, 20, 24, Rgb(255, 0, 0));
  for (int y = 0; y < 20; ++y) {
    // Left half red, right half green.
    for (int x = 50; x < 100; ++x) testing::SetRgb(picture.get(), x, y, Rgb(0, 255, 0));
  }
  PictureWatermark(SavePicture(picture, "halves.bmp", FIF_BMP));
  settings.SetInt(setting::kWatermarkImageXOffset, 50);
  // Area 120 minus offset 50 leaves 70 columns, so the picture is cut to its left 70 columns.
  Bitmap out = Draw(MakeImage(120, 40, 24, Rgb(0, 0, 0)));
  ASSERT_TRUE(out);
  // Placed at x 50 and cut to end at the image's right edge, x 119.
  EXPECT_EQ(Changed(out.get(), Rgb(0, 0, 0)), (Bounds{50, 0, 120, 20}));
  EXPECT_TRUE(SameRgb(GetRgb(out.get(), 99, 5), Rgb(255, 0, 0)));
  // Picture column 49 lies at x 99 and column 50 at x 100: the red and green halves meet there.
  EXPECT_TRUE(SameRgb(GetRgb(out.get(), 100, 5), Rgb(0, 255, 0)));
  EXPECT_TRUE(SameRgb(GetRgb(out.get(), 119, 19), Rgb(0, 255, 0)));
}

TEST_F(WatermarkTest, RotationTurnsTheOverlay) {
  PictureWatermark(SavePicture(MakeImage(200, 50, 24, Rgb(0, 0, 255)), "bar.png"));
  settings.SetInt(setting::kWatermarkImageRotation, 90);
  Bitmap turned = Draw(MakeImage(300, 300, 24, Rgb(0, 0, 0)));
  // Turned 90 degrees, the 200 x 50 bar becomes 50 x 200 at the top-left.
  EXPECT_EQ(Changed(turned.get(), Rgb(0, 0, 0)), (Bounds{0, 0, 50, 200}));
  // Other angles grow the overlay and leave its corners transparent.
  settings.SetInt(setting::kWatermarkImageRotation, 45);
  Bitmap tilted = Draw(MakeImage(300, 300, 24, Rgb(0, 80, 0)));
  // The rotated overlay's corner stays transparent, so the green background shows through.
  EXPECT_TRUE(SameRgb(GetRgb(tilted.get(), 1, 1), Rgb(0, 80, 0)));
  const Bounds b = Changed(tilted.get(), Rgb(0, 80, 0));
  // Rotated 45 degrees, the bounding box grows past 170 on both sides.
  EXPECT_GT(b.right - b.left, 170);
  EXPECT_GT(b.bottom - b.top, 170);
  // 0 and 360 do not turn it.
  for (int angle : {0, 360, -90}) {
    settings.SetInt(setting::kWatermarkImageRotation, angle);
    Bitmap plain = Draw(MakeImage(300, 300, 24, Rgb(0, 0, 0)));
    // Outside 1..359 the bar keeps its 200 x 50.
    EXPECT_EQ(Changed(plain.get(), Rgb(0, 0, 0)), (Bounds{0, 0, 200, 50})) << angle;
  }
}

TEST_F(WatermarkTest, NoOverlayLeavesATwentyFourBitImage) {
  const std::string empty = scratch.File("empty.png");
  { std::ofstream touch(empty); }
  const std::string text = scratch.File("text.jpg");
  std::ofstream(text) << "not a picture";
  // A missing file, an empty file, a text file and an empty path each leave no picture.
  for (const std::string& path : {scratch.File("missing.png"), empty, text, std::string()}) {
    PictureWatermark(path);
    Bitmap out = Draw(MakeImage(40, 30, 32, Rgb(9, 8, 7, 255)));
    ASSERT_TRUE(out) << path;
    // Still converted from 32 to 24 bits although nothing is drawn.
    EXPECT_EQ(FreeImage_GetBPP(out.get()), 24u);
    EXPECT_EQ(Changed(out.get(), Rgb(9, 8, 7)), Bounds{}) << path;
  }
  // A text watermark without a loaded font, and an unknown kind.
  font.reset();
  SolidTextBox("Sample");
  Bitmap noFont = Draw(MakeImage(40, 30, 32, Rgb(9, 8, 7, 255)));
  ASSERT_TRUE(noFont);
  EXPECT_EQ(FreeImage_GetBPP(noFont.get()), 24u);
  // Kind 3 has no overlay, yet the image is converted.
  settings.SetInt(setting::kDoWatermark, 3);
  Bitmap unknown = Draw(MakeImage(40, 30, 32, Rgb(9, 8, 7, 255)));
  EXPECT_EQ(FreeImage_GetBPP(unknown.get()), 24u);
  // Off: the same image, untouched.
  settings.SetInt(setting::kDoWatermark, 0);
  Bitmap input = MakeImage(40, 30, 32, Rgb(9, 8, 7, 255));
  FIBITMAP* const given = input.get();
  Bitmap same = Draw(std::move(input));
  // Kind 0 hands back the very same bitmap, unconverted.
  EXPECT_EQ(same.get(), given);
  // No image in, no image out.
  EXPECT_EQ(DrawWatermark(Bitmap(), 10, 10, Context()), nullptr);
}

TEST_F(WatermarkTest, OutsidePlacementsAndCutsToNothingDrawNothing) {
  PictureWatermark(SavePicture(MakeImage(30, 20, 24, Rgb(0, 0, 255)), "box.png"));
  struct Case {
    int position, xOffset, yOffset;
  };
  // Negative offsets push the picture over an edge; offsets as large as the image cut it
  // to nothing.
  for (const Case& c : {Case{0, -5, 0}, Case{0, 0, -1}, Case{8, -5, 10}, Case{8, 10, -3},
                        Case{0, 100, 0}, Case{0, 0, 80}, Case{8, 150, 0}, Case{4, 0, 1000}}) {
    settings.SetInt(setting::kWatermarkImagePosition, c.position);
    settings.SetInt(setting::kWatermarkImageXOffset, c.xOffset);
    settings.SetInt(setting::kWatermarkImageYOffset, c.yOffset);
    Bitmap out = Draw(MakeImage(100, 80, 24, Rgb(0, 0, 0)));
    ASSERT_TRUE(out);
    // Each case leaves the image untouched but still returns it.
    EXPECT_EQ(Changed(out.get(), Rgb(0, 0, 0)), Bounds{})
        << c.position << " " << c.xOffset << " " << c.yOffset;
  }
  // A frame wider than the image with boundary "FRAME" leaves no area at all.
  settings.SetInt(setting::kWatermarkImagePosition, 0);
  settings.SetInt(setting::kWatermarkImageXOffset, 0);
  settings.SetInt(setting::kWatermarkImageYOffset, 0);
  settings.SetInt(setting::kWatermarkImageBoundary, 1);
  settings.SetInt(setting::kDoFrame, 1);
  settings.SetInt(setting::kSolidLeft, 70);
  // Frames of 70 on each side of a 100-wide image leave an area 100 - 70 - 70 = -40 wide, so
  // nothing fits.
  settings.SetInt(setting::kSolidRight, 70);
  Bitmap out = Draw(MakeImage(100, 80, 24, Rgb(0, 0, 0)));
  ASSERT_TRUE(out);
  EXPECT_EQ(Changed(out.get(), Rgb(0, 0, 0)), Bounds{});
}

// The whole conversion: the frame and then the watermark, laid out on the resized image,
// in the written file.
TEST_F(WatermarkTest, FrameAndWatermarkReachTheWrittenFile) {
  fixture::TgaDescription desc;
  desc.width = 60;
  desc.height = 40;
  // A 60 x 40 white input that the run resizes to 120 x 80.
  desc.pixels.assign(60 * 40, fixture::Rgba{255, 255, 255});
  const std::string input = scratch.File("White.tga");
  ASSERT_TRUE(fixture::WriteTga(input, desc));
  project.inputs[input] = InputEntry{""};
  project.state.currentOutputFolder = scratch.path() + "/";
  project.state.outputExtension = "png";

  settings.SetInt(setting::kDoImageResize, 1);
  settings.SetInt(setting::kImageWidth, 120);
  settings.SetInt(setting::kImageHeight, 80);
  settings.SetInt(setting::kDoFrame, 1);
  for (SettingName name :
       {setting::kSolidLeft, setting::kSolidRight, setting::kSolidTop, setting::kSolidBottom}) {
    // A 5-pixel red frame on every side.
    settings.SetInt(name, 5);
  }
  for (SettingName name : {setting::kSolidLeftColor, setting::kSolidRightColor,
                           setting::kSolidTopColor, setting::kSolidBottomColor}) {
    settings.SetText(name, "FF0000");
  }
  PictureWatermark(SavePicture(MakeImage(10, 10, 24, Rgb(0, 0, 255)), "blue.png"));
  settings.SetInt(setting::kWatermarkImageBoundary, 1);
  // Bottom-right, inside the frame, with the default offsets.
  settings.SetInt(setting::kWatermarkImagePosition, 8);

  RunContext ctx = Run();
  // One file in, one file written.
  ASSERT_EQ(RunConversion(ctx).written, 1);
  const fixture::RgbaImage out = fixture::ReadRgba(scratch.File("White.png"));
  ASSERT_EQ(out.width, 120u);
  ASSERT_EQ(out.height, 80u);
  EXPECT_EQ(out.at(0, 0), (fixture::Rgba{255, 0, 0}));
  EXPECT_EQ(out.at(119, 79), (fixture::Rgba{255, 0, 0}));
  // The centre keeps the white of the input.
  EXPECT_EQ(out.at(60, 40), (fixture::Rgba{255, 255, 255}));
  // Bottom-right inside the frame: x 105..114, y 65..74.
  EXPECT_EQ(out.at(105, 65), (fixture::Rgba{0, 0, 255}));
  EXPECT_EQ(out.at(114, 74), (fixture::Rgba{0, 0, 255}));
  // Just left of the picture lies white image, and just below it lies the red bottom frame.
  EXPECT_EQ(out.at(104, 65), (fixture::Rgba{255, 255, 255}));
  EXPECT_EQ(out.at(114, 75), (fixture::Rgba{255, 0, 0}));
}

// The drawing steps of the build, counting the loads of the watermark picture.
std::atomic<int> pictureLoads{0};
// Counts with an atomic, then defers to the program's own loader.
FIBITMAP* CountedLoad(const WatermarkParams& watermark) {
  ++pictureLoads;
  return LinkedOverlaySteps().loadPicture(watermark);
}
OverlaySteps CountingSteps() {
  // Only the picture loader is replaced; every other step is the program's own.
  OverlaySteps steps = LinkedOverlaySteps();
  steps.loadPicture = &CountedLoad;
  return steps;
}

// A run of several files on several workers with a picture watermark: the picture is read
// once, before the first file, so what happens to it during the run cannot reach the files.
class PictureRunTest : public WatermarkTest {
 protected:
  // Six files on three workers, so workers take several files each.
  static constexpr int kFiles = 6;
  void SetUp() override {
    WatermarkTest::SetUp();
    // The counter is shared by all tests, so each test starts it from zero.
    pictureLoads = 0;
    fixture::TgaDescription desc;
    desc.width = 40;
    desc.height = 30;
    desc.pixels.assign(40 * 30, fixture::Rgba{255, 255, 255});
    for (int i = 0; i < kFiles; ++i) {
      const std::string input = scratch.File("in" + std::to_string(i) + ".tga");
      ASSERT_TRUE(fixture::WriteTga(input, desc));
      project.inputs[input] = InputEntry{""};
    }
    std::filesystem::create_directories(scratch.File("out"));
    project.state.currentOutputFolder = scratch.File("out") + "/";
    project.state.outputExtension = "png";
  }
  RunTally Convert(const std::function<void(const std::string&)>& onStarted = {}) {
    RunContext ctx = Run();
    // The run uses the counting steps, which live as a fixture member for as long as the run.
    ctx.overlays = &steps;
    // Three workers convert the files side by side.
    ctx.choices.jobs = 3;
    ctx.onStarted = onStarted;
    return RunConversion(ctx);
  }
  // The top-left pixel of every output: blue where the watermark is drawn.
  std::vector<fixture::Rgba> Corners() {
    std::vector<fixture::Rgba> corners;
    for (int i = 0; i < kFiles; ++i) {
      const std::string name = scratch.File("out/in" + std::to_string(i) + ".png");
      // The top-left pixel of each output.
      corners.push_back(fixture::ReadRgba(name).at(0, 0));
    }
    return corners;
  }

  // Built with the fixture, before SetUp runs.
  const OverlaySteps steps = CountingSteps();
};

TEST_F(PictureRunTest, APictureGoneAfterTheFirstFileStillMarksEveryFile) {
  const std::string picture = SavePicture(MakeImage(10, 10, 24, Rgb(0, 0, 255)), "blue.png");
  PictureWatermark(picture);
  std::atomic<int> started{0};
  const RunTally tally = Convert([&](const std::string&) {
    // Removed once, as the second file starts, after the run has read the picture.
    if (++started == 2) std::filesystem::remove(picture);
  });
  EXPECT_EQ(tally.written, kFiles);
  // One load for the whole run, not one per file.
  EXPECT_EQ(pictureLoads.load(), 1);
  // Every file still carries the blue picture read before the removal.
  EXPECT_EQ(Corners(), std::vector<fixture::Rgba>(kFiles, fixture::Rgba{0, 0, 255}));
}

// Named and not empty, so the run's check lets it through, but not a picture: every file is
// written as one file alone would be, without the watermark.
TEST_F(PictureRunTest, APictureThatCannotBeLoadedLeavesEveryFileWithout) {
  const std::string picture = scratch.File("broken.png");
  // A named, non-empty file that holds no picture.
  std::ofstream(picture) << "not a picture";
  PictureWatermark(picture);
  const RunTally tally = Convert();
  EXPECT_EQ(tally.written, kFiles);
  // The failed read is not repeated for each file.
  EXPECT_EQ(pictureLoads.load(), 1);
  // White corners: every output is written without the watermark.
  EXPECT_EQ(Corners(), std::vector<fixture::Rgba>(kFiles, fixture::Rgba{255, 255, 255}));
}

}  // namespace
}  // namespace rondix
