/*
 * Builds a watermark overlay and stamps it onto a 24-bit image. For text, LayOutTextBox splits the
 * text at the break token, measures each line and places it by alignment. HoldInk then grows the
 * box around the measured ink, and DrawTextBox paints the background and the text into an RGBA
 * image that becomes the overlay bitmap. A picture is tinted once per run by BuildImageOverlay and
 * is only read after that. DrawWatermark rotates the overlay, cuts it to the area left after the
 * offsets, places it with PlaceOverlay and composites it only when it lies wholly inside the
 * image.
 */
#include "overlay/watermark.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "core/text.h"
#include "draw/freeimage_layer.h"
#include "draw/rgba_image.h"
#include "overlay/layer_composite.h"
#include "overlay/picture_file.h"
#include "run/filename_mask.h"
#include "run/output_encoding.h"

namespace rondix {
namespace {

// Matched against a lower-cased copy of the text, so it must stay lower case for "%EOL%" and
// "%Eol%" to break lines too.
constexpr std::string_view kLineBreak = "%eol%";
// Fallback width and height when a measure fails, and also the least width and line height of a
// text with several lines.
constexpr int kMinimumMeasure = 10;

// Near counts the offset from the left or top edge and Far counts it from the right or bottom
// edge; Centre ignores it.
enum class Anchor : uint8_t { Near, Centre, Far };
struct PositionRule {
  Anchor x;
  Anchor y;
};
// Vocabulary::Position, TOPLEFT .. BOTTOMRIGHT.
constexpr std::array<PositionRule, 9> kPositions = {{
    {Anchor::Near, Anchor::Near},
    {Anchor::Centre, Anchor::Near},
    {Anchor::Far, Anchor::Near},
    {Anchor::Near, Anchor::Centre},
    {Anchor::Centre, Anchor::Centre},
    {Anchor::Far, Anchor::Centre},
    {Anchor::Near, Anchor::Far},
    {Anchor::Centre, Anchor::Far},
    {Anchor::Far, Anchor::Far},
}};

// Works in 64 bits so that area minus size minus offset cannot overflow. Centre divides toward
// zero: area 100 and size 103 give -3 / 2 = -1.
int64_t AnchorAt(Anchor anchor, int64_t area, int64_t size, int64_t offset) {
  switch (anchor) {
    case Anchor::Near: return offset;
    case Anchor::Centre: return (area - size) / 2;
    case Anchor::Far: return area - size - offset;
  }
  // Reached only by a value outside the three enumerators.
  return 0;
}

// rgbReserved becomes the alpha channel.
Rgba ToRgba(RGBQUAD c) { return {c.rgbRed, c.rgbGreen, c.rgbBlue, c.rgbReserved}; }

uint8_t ClampByte(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

// Half away from zero.
int HalfOfRounded(int value) { return value >= 0 ? (value + 1) / 2 : -((-value + 1) / 2); }

// Always measures the raster way, also for antialiased text, so the box size follows raster
// metrics and HoldInk makes up for smooth glyphs.
TextExtent MeasureOr10(const WatermarkFont& font, std::string_view text) {
  return MeasureText(font, text, TextRendering::Raster)
      .value_or(TextExtent{kMinimumMeasure, kMinimumMeasure});
}

// Too large a box would only exhaust memory; it is treated like one that cannot be made.
bool BoxAllowed(int width, int height, uint64_t maxPixels) {
  // Multiplied in 64 bits so that two large sides cannot overflow before the comparison; a zero or
  // negative side fails.
  return width > 0 && height > 0 &&
         static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= maxPixels;
}

std::optional<RgbaImage> DrawTextBox(const TextBoxLayout& box, const WatermarkParams& watermark) {
  // Checked before the canvas is created, so an oversized layout yields no overlay rather than a
  // huge allocation.
  if (!BoxAllowed(box.width, box.height, watermark.maxPixels)) return std::nullopt;
  const WatermarkFont& font = *watermark.font;
  const bool antialiased = watermark.antialiased;
  const Rgba text = ToRgba(watermark.fontColor);
  const Rgba back = ToRgba(watermark.backColor);
  const int textOpacity = watermark.textOpacity;
  const int backOpacity = watermark.backOpacity;

  std::optional<Canvas> canvas = Canvas::Create(0, 0, box.width, box.height);
  if (!canvas) return std::nullopt;
  const TextRendering rendering = antialiased ? TextRendering::Antialiased : TextRendering::Raster;
  // Raster text is drawn in opaque white and gets its colour and opacity from StampCovered below;
  // smooth text is drawn in its own colour so that its edges carry partial coverage.
  const Rgba ink = antialiased ? text : Rgba{255, 255, 255, 255};
  for (const TextBoxLine& line : box.lines) {
    canvas->DrawText(font, line.text, line.x, line.y, ink, rendering);
  }
  std::optional<RgbaImage> drawn = canvas->ToStraight();
  if (!drawn) return std::nullopt;

  if (!antialiased) {
    // Every pixel written as it is, no blending: the box, then the text pixels.
    std::optional<RgbaImage> result = MakeRgbaImage(
        box.width, box.height, {back.red, back.green, back.blue, ClampByte(backOpacity)});
    if (!result) return std::nullopt;
    StampCovered(*result, *drawn, {text.red, text.green, text.blue, ClampByte(textOpacity)});
    return result;
  }
  // The smooth path blends a full backing of the box colour, then the text layer, onto a
  // transparent image, each at its own opacity, so antialiased edges mix the text and box colours.
  std::optional<RgbaImage> backing = MakeRgbaImage(box.width, box.height, back);
  std::optional<RgbaImage> result = MakeRgbaImage(box.width, box.height);
  if (!backing || !result) return std::nullopt;
  DrawAtAlpha(*result, *backing, 0, 0, backOpacity);
  DrawAtAlpha(*result, *drawn, 0, 0, textOpacity);
  return result;
}

// The logical measure can leave a glyph outside the box (smooth text measured hinted, a last
// glyph that overhangs its advance); then the box grows on that side, moving the lines with
// it, so that it holds every drawn pixel with the padding outside.
// `leftPadding` is 0 where the alignment puts lines at 0.
void HoldInk(TextBoxLayout& box, const std::vector<InkBox>& inks, int padding, int leftPadding) {
  // The shifts are how far every line must move right or down so that the leftmost and topmost ink
  // keep their padding. The grows are how far the far edges must move out. All start at 0, so the
  // box never shrinks.
  int64_t shiftX = 0, shiftY = 0, growX = 0, growY = 0;
  for (size_t i = 0; i < inks.size(); ++i) {
    // A line without ink puts no limit on the box.
    if (inks[i].empty()) continue;
    const int64_t x = box.lines[i].x;
    const int64_t y = box.lines[i].y;
    // Example: a line at x 3 with padding 3, whose ink starts 2 pixels left of its origin, reaches
    // x 1. So shiftX = 3 - 1 = 2, the box widens by 2, and every line moves right by 2.
    shiftX = std::max(shiftX, leftPadding - (x + inks[i].left));
    shiftY = std::max(shiftY, padding - (y + inks[i].top));
    // Measured from the unshifted positions: the shift moves both the ink and the near edge, so
    // the far-side overhang stays the same.
    growX = std::max(growX, x + inks[i].right + padding - box.width);
    growY = std::max(growY, y + inks[i].bottom + padding - box.height);
  }
  // Brings the 64-bit sums back into int range.
  const auto fit = [](int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  box.width = fit(box.width + shiftX + growX);
  box.height = fit(box.height + shiftY + growY);
  // All lines move by the same shift, so their alignment to each other is kept.
  for (TextBoxLine& line : box.lines) {
    line.x = fit(line.x + shiftX);
    line.y = fit(line.y + shiftY);
  }
}

}  // namespace

OverlayPosition PlaceOverlay(int position, int areaWidth, int areaHeight, int ow, int oh,
                             int xOffset, int yOffset) {
  // Positions outside the table, negatives included, return the default (0, 0).
  if (position < 0 || position >= static_cast<int>(kPositions.size())) return {};
  const PositionRule rule = kPositions[static_cast<size_t>(position)];
  const int64_t x = AnchorAt(rule.x, areaWidth, ow, xOffset);
  const int64_t y = AnchorAt(rule.y, areaHeight, oh, yOffset);
  const auto fit = [](int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  return {fit(x), fit(y)};
}

TextBoxLayout LayOutTextBox(const WatermarkFont& font, const std::string& text,
                            const TextBoxStyle& style) {
  // Split where the lower-cased copy holds the break; byte positions are the same.
  std::vector<std::string> lines;
  // AsciiLower keeps the byte length, so positions found in `lower` apply to `text` unchanged.
  const std::string lower = AsciiLower(text);
  size_t from = 0;
  // Each search resumes after the previous break. Consecutive breaks, or a break at either end,
  // produce empty lines.
  for (size_t at = lower.find(kLineBreak); at != std::string::npos;
       at = lower.find(kLineBreak, from)) {
    lines.push_back(text.substr(from, at - from));
    from = at + kLineBreak.size();
  }
  lines.push_back(text.substr(from));
  const int breaks = static_cast<int>(lines.size()) - 1;

  std::vector<int> widths;
  int innerWidth = 0;
  int innerHeight = 0;
  int lineStep = 0;
  // A single line is measured whole and gets the minimum of 10 only when its measure fails.
  if (breaks == 0) {
    const TextExtent extent = MeasureOr10(font, text);
    innerWidth = static_cast<int>(extent.width);
    innerHeight = static_cast<int>(extent.height);
    widths.push_back(innerWidth);
  } else {
    int lineHeight = kMinimumMeasure;
    innerWidth = kMinimumMeasure;
    for (const std::string& line : lines) {
      const TextExtent extent = MeasureOr10(font, line);
      widths.push_back(static_cast<int>(extent.width));
      innerWidth = std::max(innerWidth, static_cast<int>(extent.width));
      lineHeight = std::max(lineHeight, static_cast<int>(extent.height));
    }
    // lineStep is the distance between line tops; with one line it stays 0.
    lineStep = lineHeight + style.leading;
    // Example: two lines of height 16 with leading 4 give 16 + 1 * 20 = 36.
    innerHeight = lineHeight + breaks * lineStep;
  }

  TextBoxLayout box;
  box.width = innerWidth + 2 * style.padding;
  box.height = innerHeight + 2 * style.padding;
  const TextRendering drawnWith =
      style.antialiased ? TextRendering::Antialiased : TextRendering::Raster;
  std::vector<InkBox> inks;
  for (size_t i = 0; i < lines.size(); ++i) {
    // The default x is the padding, which is where a single line stays whatever the alignment.
    TextBoxLine line{lines[i], style.padding, style.padding + static_cast<int>(i) * lineStep};
    if (breaks > 0) {
      int w = widths[i];
      // The smooth width is rounded to nearest; a failed smooth measure counts as width 0.
      if (style.antialiased) {
        w = static_cast<int>(std::lround(
            MeasureText(font, lines[i], TextRendering::Antialiased).value_or(TextExtent{}).width));
      }
      switch (style.alignment) {
        case 0: line.x = style.padding; break;
        case 1: line.x = HalfOfRounded(box.width - w); break;
        // Ends the line at the right padding.
        case 2: line.x = box.width - w - style.padding; break;
        // An unknown alignment puts the line at the box edge, inside the padding.
        default: line.x = 0; break;
      }
    }
    // The ink is measured with the rendering the line will be drawn with; a failed measure gives a
    // default InkBox.
    inks.push_back(MeasureInk(font, lines[i], drawnWith).value_or(InkBox{}));
    box.lines.push_back(std::move(line));
  }
  // For unknown alignments the lines sit at x 0, so HoldInk is asked for no left padding;
  // otherwise it would shift them right.
  const bool atZero = breaks > 0 && (style.alignment < 0 || style.alignment > 2);
  HoldInk(box, inks, style.padding, atZero ? 0 : style.padding);
  return box;
}

Bitmap BuildTextOverlay(const WatermarkContext& ctx, int width, int height) {
  const WatermarkParams& watermark = ctx.watermark;
  // Without a font there is no text overlay, and DrawWatermark returns the converted image
  // unmarked.
  if (!watermark.font) return Bitmap();
  // The text shows this file's final size and output depth, not the previous file's.
  FileFacts file = ctx.file;
  file.finalWidth = width;
  file.finalHeight = height;
  file.targetBitsPerPixel = TargetBitsPerPixel(ctx.output, file.loadedBitsPerPixel);
  const std::string text =
      ExpandWatermarkText(watermark.text, file, ctx.output.extension, watermark.clock);

  TextBoxStyle style;
  style.leading = watermark.leading;
  style.padding = watermark.padding;
  style.alignment = watermark.alignment;
  style.antialiased = watermark.antialiased;
  const TextBoxLayout box = LayOutTextBox(*watermark.font, text, style);
  const std::optional<RgbaImage> pixels = DrawTextBox(box, watermark);
  // An empty bitmap on any failure, which DrawWatermark treats as no overlay.
  return pixels ? ToFreeImage(*pixels) : Bitmap();
}

Bitmap BuildImageOverlay(const WatermarkParams& watermark) {
  std::optional<Picture> picture = ReadPicture(watermark.picturePath, watermark.maxPixels);
  if (!picture) return Bitmap();
  const int opacity = watermark.pictureOpacity;
  // Used only for pictures without alpha, clamped to 0..255.
  const uint8_t plainAlpha = ClampByte(opacity);
  const bool grey = watermark.pictureGrey;
  for (Rgba& p : picture->pixels.pixels) {
    p.alpha = picture->hasAlpha ? ScaleAlpha(p.alpha, opacity) : plainAlpha;
    if (grey) {
      // The weights sum to 256, so white stays 255; pure red 255 gives 77 * 255 / 256 = 76.
      const auto level = static_cast<uint8_t>((77 * p.red + 150 * p.green + 29 * p.blue) / 256);
      p.red = p.green = p.blue = level;
    }
  }
  return ToFreeImage(picture->pixels);
}

Bitmap DrawWatermark(Bitmap image, int width, int height, const WatermarkContext& ctx) {
  if (!image) return image;
  const WatermarkParams& watermark = ctx.watermark;
  const int kind = watermark.kind;
  // Kind 0 returns the very same bitmap, unconverted.
  if (kind == 0) return image;
  // Every other kind converts first, so the result is 24-bit even when no overlay ends up drawn.
  if (image.bpp() != 24) {
    image = To24Bits(std::move(image));
    if (!image) return image;
  }
  // The text is made for this file; the picture is the run's, only read here, and a
  // turned or cut copy of it is this file's own.
  Bitmap made = kind == 1 ? BuildTextOverlay(ctx, width, height) : Bitmap();
  FIBITMAP* overlay = kind == 1 ? made.get() : kind == 2 ? watermark.picture.get() : nullptr;
  if (overlay == nullptr) return image;
  const WatermarkPlacement& place = watermark.placement;

  const int angle = place.rotation;
  // Only 1..359 turns the overlay; 0, 360 and negative angles leave it as built.
  if (angle > 0 && angle < 360) {
    // No background colour: the uncovered corners stay transparent.
    made.reset(FreeImage_Rotate(overlay, angle, nullptr));
    overlay = made.get();
    if (!overlay) return image;
  }

  int64_t areaWidth = width;
  int64_t areaHeight = height;
  int64_t originX = 0;
  int64_t originY = 0;
  // Example: a 400 x 300 image with frame left 20, right 30, top 40 and bottom 50 gives origin
  // (20, 40) and area 350 x 210.
  if (place.insideFrame) {
    originX = place.frameLeft;
    originY = place.frameTop;
    areaWidth = width - originX - place.frameRight;
    areaHeight = height - originY - place.frameBottom;
  }

  // Cut the overlay so that it ends at the far edge of the area, measured from its offset.
  const int xOffset = place.xOffset;
  const int yOffset = place.yOffset;
  int64_t ow = FreeImage_GetWidth(overlay);
  int64_t oh = FreeImage_GetHeight(overlay);
  // Example: a 100-wide overlay in area 120 with xOffset 50 gives fitWidth 70, so its left 70
  // columns are kept. Negative offsets never cut; they only move the overlay.
  const int64_t fitWidth = std::min(ow, areaWidth - xOffset);
  const int64_t fitHeight = std::min(oh, areaHeight - yOffset);
  if (fitWidth <= 0 || fitHeight <= 0) {
    // Nothing of it is left: the file goes on without watermark.
    return image;
  }
  if (fitWidth != ow || fitHeight != oh) {
    // Copies from the top-left corner, so the left and top parts are kept.
    made.reset(
        FreeImage_Copy(overlay, 0, 0, static_cast<int>(fitWidth), static_cast<int>(fitHeight)));
    overlay = made.get();
    if (!overlay) return image;
    ow = fitWidth;
    oh = fitHeight;
  }

  const auto clampInt = [](int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  // The area is clamped to int for PlaceOverlay; ow and oh never exceed the built overlay's size.
  const OverlayPosition at =
      PlaceOverlay(place.position, clampInt(areaWidth), clampInt(areaHeight), static_cast<int>(ow),
                   static_cast<int>(oh), xOffset, yOffset);
  const int64_t x = at.x + originX;
  const int64_t y = at.y + originY;

  // The overlay is stamped only where it lies wholly inside the image.
  bool composited = true;
  // Uses the smaller of the passed size and the bitmap's own size, so the check never reaches past
  // its pixels.
  const int64_t canvasWidth = std::min<int64_t>(width, image.width());
  const int64_t canvasHeight = std::min<int64_t>(height, image.height());
  // Example: the far corner with xOffset -5, a 100-wide image and a 30-wide overlay gives x 75,
  // which ends at 105, so nothing is stamped.
  if (x >= 0 && y >= 0 && x + ow <= canvasWidth && y + oh <= canvasHeight) {
    composited = CompositeLayerAt(image.get(), overlay, static_cast<int>(x), static_cast<int>(y));
  }
  // Only a failed composite drops the image; a placement outside the image leaves `composited`
  // true.
  if (!composited) return Bitmap();
  return image;
}

}  // namespace rondix
