#include "overlay/watermark.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "core/text.h"
#include "draw/freeimage_layer.h"
#include "draw/rgba_image.h"
#include "image/color_parse.h"
#include "image/pixel_limit.h"
#include "overlay/layer_composite.h"
#include "overlay/picture_file.h"
#include "run/filename_mask.h"
#include "run/output_encoding.h"

namespace rondix {
namespace {

constexpr std::string_view kLineBreak = "%eol%";
constexpr int kMinimumMeasure = 10;

// The settings each kind of watermark reads for the shared steps.
struct WatermarkKeys {
  SettingName rotation;
  SettingName xOffset;
  SettingName yOffset;
  SettingName boundary;
  SettingName position;
};
constexpr WatermarkKeys kTextKeys = {setting::kTextRotation, setting::kTextXOffset,
                                     setting::kTextYOffset, setting::kTextBoundary,
                                     setting::kTextPosition};
constexpr WatermarkKeys kImageKeys = {
    setting::kWatermarkImageRotation, setting::kWatermarkImageXOffset,
    setting::kWatermarkImageYOffset, setting::kWatermarkImageBoundary,
    setting::kWatermarkImagePosition};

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

int64_t AnchorAt(Anchor anchor, int64_t area, int64_t size, int64_t offset) {
  switch (anchor) {
    case Anchor::Near: return offset;
    case Anchor::Centre: return (area - size) / 2;
    case Anchor::Far: return area - size - offset;
  }
  return 0;
}

Rgba ToRgba(RGBQUAD c) { return {c.rgbRed, c.rgbGreen, c.rgbBlue, c.rgbReserved}; }

uint8_t ClampByte(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

// Half away from zero.
int HalfOfRounded(int value) { return value >= 0 ? (value + 1) / 2 : -((-value + 1) / 2); }

TextExtent MeasureOr10(const WatermarkFont& font, std::string_view text) {
  return MeasureText(font, text, TextRendering::Raster)
      .value_or(TextExtent{kMinimumMeasure, kMinimumMeasure});
}

// Too large a box would only exhaust memory; it is treated like one that cannot be made.
bool BoxAllowed(int width, int height) {
  return width > 0 && height > 0 &&
         static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= MaxPixelsFromEnvironment();
}

std::optional<RgbaImage> DrawTextBox(const WatermarkFont& font, const TextBoxLayout& box,
                                     const SettingsStore& settings, bool antialiased) {
  if (!BoxAllowed(box.width, box.height)) return std::nullopt;
  const Rgba text = ToRgba(ParseColorAlpha(settings.Text(setting::kFontColor), 255));
  const Rgba back = ToRgba(ParseColorAlpha(settings.Text(setting::kBackColor), 255));
  const int textOpacity = settings.Int(setting::kTextOpacity);
  const int backOpacity = settings.Int(setting::kBackOpacity);

  std::optional<Canvas> canvas = Canvas::Create(0, 0, box.width, box.height);
  if (!canvas) return std::nullopt;
  const TextRendering rendering = antialiased ? TextRendering::Antialiased : TextRendering::Raster;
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
  std::optional<RgbaImage> backing = MakeRgbaImage(box.width, box.height, back);
  std::optional<RgbaImage> result = MakeRgbaImage(box.width, box.height);
  if (!backing || !result) return std::nullopt;
  DrawAtAlpha(*result, *backing, 0, 0, backOpacity);
  DrawAtAlpha(*result, *drawn, 0, 0, textOpacity);
  return result;
}

Bitmap BuildOverlay(int kind, const WatermarkContext& ctx, int width, int height) {
  if (kind == 1) return BuildTextOverlay(ctx, width, height);
  if (kind == 2) return BuildImageOverlay(ctx.settings);
  return Bitmap();
}

// The logical measure can leave a glyph outside the box (smooth text measured hinted, a last
// glyph that overhangs its advance); then the box grows on that side, moving the lines with
// it, so that it holds every drawn pixel with the padding outside.
// `leftPadding` is 0 where the alignment puts lines at 0.
void HoldInk(TextBoxLayout& box, const std::vector<InkBox>& inks, int padding, int leftPadding) {
  int64_t shiftX = 0, shiftY = 0, growX = 0, growY = 0;
  for (size_t i = 0; i < inks.size(); ++i) {
    if (inks[i].empty()) continue;
    const int64_t x = box.lines[i].x;
    const int64_t y = box.lines[i].y;
    shiftX = std::max(shiftX, leftPadding - (x + inks[i].left));
    shiftY = std::max(shiftY, padding - (y + inks[i].top));
    growX = std::max(growX, x + inks[i].right + padding - box.width);
    growY = std::max(growY, y + inks[i].bottom + padding - box.height);
  }
  const auto fit = [](int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  box.width = fit(box.width + shiftX + growX);
  box.height = fit(box.height + shiftY + growY);
  for (TextBoxLine& line : box.lines) {
    line.x = fit(line.x + shiftX);
    line.y = fit(line.y + shiftY);
  }
}

}  // namespace

OverlayPosition PlaceOverlay(int position, int areaWidth, int areaHeight, int ow, int oh,
                             int xOffset, int yOffset) {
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
  const std::string lower = AsciiLower(text);
  size_t from = 0;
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
    lineStep = lineHeight + style.leading;
    innerHeight = lineHeight + breaks * lineStep;
  }

  TextBoxLayout box;
  box.width = innerWidth + 2 * style.padding;
  box.height = innerHeight + 2 * style.padding;
  const TextRendering drawnWith =
      style.antialiased ? TextRendering::Antialiased : TextRendering::Raster;
  std::vector<InkBox> inks;
  for (size_t i = 0; i < lines.size(); ++i) {
    TextBoxLine line{lines[i], style.padding, style.padding + static_cast<int>(i) * lineStep};
    if (breaks > 0) {
      int w = widths[i];
      if (style.antialiased) {
        w = static_cast<int>(std::lround(
            MeasureText(font, lines[i], TextRendering::Antialiased).value_or(TextExtent{}).width));
      }
      switch (style.alignment) {
        case 0: line.x = style.padding; break;
        case 1: line.x = HalfOfRounded(box.width - w); break;
        case 2: line.x = box.width - w - style.padding; break;
        default: line.x = 0; break;
      }
    }
    inks.push_back(MeasureInk(font, lines[i], drawnWith).value_or(InkBox{}));
    box.lines.push_back(std::move(line));
  }
  const bool atZero = breaks > 0 && (style.alignment < 0 || style.alignment > 2);
  HoldInk(box, inks, style.padding, atZero ? 0 : style.padding);
  return box;
}

Bitmap BuildTextOverlay(const WatermarkContext& ctx, int width, int height) {
  if (!ctx.font) return Bitmap();
  const SettingsStore& settings = ctx.settings;
  // The text shows this file's final size and output depth, not the previous file's.
  FileFacts file = ctx.file;
  file.finalWidth = width;
  file.finalHeight = height;
  file.targetBitsPerPixel = TargetBitsPerPixel(ctx.output, file.loadedBitsPerPixel);
  const std::string text = ExpandWatermarkText(settings, file, ctx.output.extension);

  TextBoxStyle style;
  style.leading = settings.Int(setting::kFontLeading);
  style.padding = settings.Int(setting::kTextPadding);
  style.alignment = settings.Int(setting::kTextAlignment);
  style.antialiased = settings.Int(setting::kTextAntialiasing) != 0;
  const TextBoxLayout box = LayOutTextBox(*ctx.font, text, style);
  const std::optional<RgbaImage> pixels = DrawTextBox(*ctx.font, box, settings, style.antialiased);
  return pixels ? ToFreeImage(*pixels) : Bitmap();
}

Bitmap BuildImageOverlay(const SettingsStore& settings) {
  std::optional<Picture> picture =
      ReadPicture(settings.Text(setting::kWatermarkImage), MaxPixelsFromEnvironment());
  if (!picture) return Bitmap();
  const int opacity = settings.Int(setting::kWatermarkImageOpacity);
  const uint8_t plainAlpha = ClampByte(opacity);
  const bool grey = settings.Int(setting::kWatermarkImageGreyscale) != 0;
  for (Rgba& p : picture->pixels.pixels) {
    p.alpha = picture->hasAlpha ? ScaleAlpha(p.alpha, opacity) : plainAlpha;
    if (grey) {
      const auto level = static_cast<uint8_t>((77 * p.red + 150 * p.green + 29 * p.blue) / 256);
      p.red = p.green = p.blue = level;
    }
  }
  return ToFreeImage(picture->pixels);
}

Bitmap DrawWatermark(Bitmap image, int width, int height, const WatermarkContext& ctx) {
  if (!image) return image;
  const SettingsStore& settings = ctx.settings;
  const int kind = settings.Int(setting::kDoWatermark);
  if (kind == 0) return image;
  if (image.bpp() != 24) {
    image = To24Bits(std::move(image));
    if (!image) return image;
  }
  Bitmap overlay = BuildOverlay(kind, ctx, width, height);
  if (!overlay) return image;
  const WatermarkKeys& keys = kind == 1 ? kTextKeys : kImageKeys;

  const int angle = settings.Int(keys.rotation);
  if (angle > 0 && angle < 360) {
    // No background colour: the uncovered corners stay transparent.
    overlay.reset(FreeImage_Rotate(overlay.get(), angle, nullptr));
    if (!overlay) return image;
  }

  int64_t areaWidth = width;
  int64_t areaHeight = height;
  int64_t originX = 0;
  int64_t originY = 0;
  if (settings.Int(setting::kDoFrame) != 0 && settings.Int(keys.boundary) == 1) {
    originX = settings.Int(setting::kSolidLeft);
    originY = settings.Int(setting::kSolidTop);
    areaWidth = width - originX - settings.Int(setting::kSolidRight);
    areaHeight = height - originY - settings.Int(setting::kSolidBottom);
  }

  // Cut the overlay so that it ends at the far edge of the area, measured from its offset.
  const int xOffset = settings.Int(keys.xOffset);
  const int yOffset = settings.Int(keys.yOffset);
  int64_t ow = overlay.width();
  int64_t oh = overlay.height();
  const int64_t fitWidth = std::min(ow, areaWidth - xOffset);
  const int64_t fitHeight = std::min(oh, areaHeight - yOffset);
  if (fitWidth <= 0 || fitHeight <= 0) {
    // Nothing of it is left: the file goes on without watermark.
    return image;
  }
  if (fitWidth != ow || fitHeight != oh) {
    overlay.reset(FreeImage_Copy(overlay.get(), 0, 0, static_cast<int>(fitWidth),
                                 static_cast<int>(fitHeight)));
    if (!overlay) return image;
    ow = fitWidth;
    oh = fitHeight;
  }

  const auto clampInt = [](int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  const OverlayPosition at =
      PlaceOverlay(settings.Int(keys.position), clampInt(areaWidth), clampInt(areaHeight),
                   static_cast<int>(ow), static_cast<int>(oh), xOffset, yOffset);
  const int64_t x = at.x + originX;
  const int64_t y = at.y + originY;

  // The overlay is stamped only where it lies wholly inside the image.
  bool composited = true;
  const int64_t canvasWidth = std::min<int64_t>(width, image.width());
  const int64_t canvasHeight = std::min<int64_t>(height, image.height());
  if (x >= 0 && y >= 0 && x + ow <= canvasWidth && y + oh <= canvasHeight) {
    composited =
        CompositeLayerAt(image.get(), overlay.get(), static_cast<int>(x), static_cast<int>(y));
  }
  if (!composited) return Bitmap();
  return image;
}

}  // namespace rondix
