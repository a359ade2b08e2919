/*
 * Copies the frame and watermark settings into plain structs once per run. Colours are parsed with
 * 255 given as the alpha. One placement reader serves both watermark kinds through a table of
 * setting keys. The font and the picture are left at their defaults for the caller to fill.
 */
#include "run/overlay_params.h"

#include "image/color_parse.h"

namespace rondix {
namespace {

RGBQUAD Colour(const SettingsStore& settings, SettingName name) {
  return ParseColorAlpha(settings.Text(name), 255);
}

// The keys each kind of watermark places itself by.
struct PlacementKeys {
  SettingName rotation;
  SettingName xOffset;
  SettingName yOffset;
  SettingName boundary;
  SettingName position;
};
constexpr PlacementKeys kTextKeys = {setting::kTextRotation, setting::kTextXOffset,
                                     setting::kTextYOffset, setting::kTextBoundary,
                                     setting::kTextPosition};
constexpr PlacementKeys kPictureKeys = {
    setting::kWatermarkImageRotation, setting::kWatermarkImageXOffset,
    setting::kWatermarkImageYOffset, setting::kWatermarkImageBoundary,
    setting::kWatermarkImagePosition};

WatermarkPlacement ReadPlacement(const SettingsStore& settings, const PlacementKeys& keys) {
  WatermarkPlacement at;
  at.rotation = settings.Int(keys.rotation);
  at.xOffset = settings.Int(keys.xOffset);
  at.yOffset = settings.Int(keys.yOffset);
  at.position = settings.Int(keys.position);
  // Both conditions must hold: the frame must be on and the boundary must be exactly 1, otherwise
  // the watermark is placed outside the frame.
  at.insideFrame = settings.Int(setting::kDoFrame) != 0 && settings.Int(keys.boundary) == 1;
  // The frame widths are copied even when insideFrame is false.
  at.frameLeft = settings.Int(setting::kSolidLeft);
  at.frameTop = settings.Int(setting::kSolidTop);
  at.frameRight = settings.Int(setting::kSolidRight);
  at.frameBottom = settings.Int(setting::kSolidBottom);
  return at;
}

}  // namespace

// Each field is a direct copy of one setting, and the four colours are parsed with alpha 255.
FrameParams ReadFrameParams(const SettingsStore& settings) {
  FrameParams frame;
  frame.kind = settings.Int(setting::kDoFrame);
  frame.left = settings.Int(setting::kSolidLeft);
  frame.right = settings.Int(setting::kSolidRight);
  frame.top = settings.Int(setting::kSolidTop);
  frame.bottom = settings.Int(setting::kSolidBottom);
  frame.topColor = Colour(settings, setting::kSolidTopColor);
  frame.rightColor = Colour(settings, setting::kSolidRightColor);
  frame.bottomColor = Colour(settings, setting::kSolidBottomColor);
  frame.leftColor = Colour(settings, setting::kSolidLeftColor);
  frame.opacity = settings.Int(setting::kSolidOpacity);
  return frame;
}

WatermarkParams ReadWatermarkParams(const SettingsStore& settings, uint64_t maxPixels) {
  WatermarkParams mark;
  mark.kind = settings.Int(setting::kDoWatermark);
  // Kind 1 picks the text keys; every other kind, 0 included, picks the picture's keys.
  mark.placement = ReadPlacement(settings, mark.kind == 1 ? kTextKeys : kPictureKeys);
  mark.text = settings.Text(setting::kWatermarkText);
  mark.clock = settings.environment.now;
  mark.fontColor = Colour(settings, setting::kFontColor);
  mark.backColor = Colour(settings, setting::kBackColor);
  mark.textOpacity = settings.Int(setting::kTextOpacity);
  mark.backOpacity = settings.Int(setting::kBackOpacity);
  mark.leading = settings.Int(setting::kFontLeading);
  mark.padding = settings.Int(setting::kTextPadding);
  mark.alignment = settings.Int(setting::kTextAlignment);
  mark.antialiased = settings.Int(setting::kTextAntialiasing) != 0;
  mark.picturePath = settings.Text(setting::kWatermarkImage);
  mark.pictureOpacity = settings.Int(setting::kWatermarkImageOpacity);
  mark.pictureGrey = settings.Int(setting::kWatermarkImageGreyscale) != 0;
  // The pixel limit comes from the caller, not from the settings.
  mark.maxPixels = maxPixels;
  return mark;
}

}  // namespace rondix
