/*
 * Reads each image step's parameters from the settings store into that step's own struct, and
 * ReadImageStepParams gathers them into one ImageStepParams for a run. Integer settings that
 * switch a step on or off go through On, where any nonzero value counts as on. The `maxPixels`
 * limit goes to both resizing and the watermark. The output encoding is prepared from the run's
 * extension alongside the settings.
 */
#include "run/image_step_params.h"

#include "image/color_parse.h"
#include "run/overlay_steps.h"

namespace rondix {
namespace {

// Any nonzero value counts as on, not only 1.
bool On(const SettingsStore& settings, SettingName name) { return settings.Int(name) != 0; }

}  // namespace

RotationParams ReadRotationParams(const SettingsStore& settings) {
  // The brace order must follow RotationParams: on, angle, type, then the back colour parsed from
  // text. The tests show that text which is not six characters gives black.
  return {On(settings, setting::kDoImageRotation), settings.Int(setting::kImageRotation),
          settings.Int(setting::kImageRotationType),
          ParseColor(settings.Text(setting::kImageRotationBackColor))};
}

ResizeParams ReadResizeParams(const SettingsStore& settings) {
  ResizeParams params;
  params.on = On(settings, setting::kDoImageResize);
  params.width = settings.Int(setting::kImageWidth);
  params.widthUnit = settings.Int(setting::kImageWidthUnit);
  params.height = settings.Int(setting::kImageHeight);
  params.heightUnit = settings.Int(setting::kImageHeightUnit);
  params.keepAspect = On(settings, setting::kKeepAspectRatio);
  // Only resize type 1 sets skipSmaller; any other value, such as 2, leaves it false.
  params.skipSmaller = settings.Int(setting::kImageResizeType) == 1;
  // The integer is cast straight to the enum without a range check; the tests expect 5 to become
  // FILTER_LANCZOS3.
  params.filter = ResizeFilter(settings.Int(setting::kImageResizeAlgorithm));
  return params;
}

FlipParams ReadFlipParams(const SettingsStore& settings) {
  return {On(settings, setting::kDoImageFlipHorizontal),
          On(settings, setting::kDoImageFlipVertical)};
}

ColorCorrectionParams ReadColorCorrectionParams(const SettingsStore& settings) {
  // Gamma is the only setting here read as a float.
  return {On(settings, setting::kDoImageColorCorrection), settings.Int(setting::kImageBrightness),
          settings.Int(setting::kImageContrast), settings.Float(setting::kImageGamma),
          On(settings, setting::kImageInvert)};
}

GreyscaleParams ReadGreyscaleParams(const SettingsStore& settings) {
  return {On(settings, setting::kDoImageGreyscale)};
}

ThresholdParams ReadThresholdParams(const SettingsStore& settings) {
  return {On(settings, setting::kDoImageThreshold), settings.Int(setting::kImageThreshold)};
}

DitherParams ReadDitherParams(const SettingsStore& settings) {
  return {On(settings, setting::kDoImageDither),
          DitherMethod(settings.Int(setting::kImageDitherAlgorithm))};
}

ImageStepParams ReadImageStepParams(const SettingsStore& settings, const std::string& extension,
                                    uint64_t maxPixels) {
  ImageStepParams params;
  params.rotation = ReadRotationParams(settings);
  params.resize = ReadResizeParams(settings);
  // Set after the read because ReadResizeParams does not take the limit; the same limit also
  // reaches the watermark.
  params.resize.maxPixels = maxPixels;
  params.flip = ReadFlipParams(settings);
  params.colorCorrection = ReadColorCorrectionParams(settings);
  params.greyscale = ReadGreyscaleParams(settings);
  params.threshold = ReadThresholdParams(settings);
  params.dither = ReadDitherParams(settings);
  // The tests show that a frame setting of 1 or a watermark setting of 2 turns this on.
  params.drawsOverlays = NeedsOverlaySteps(settings);
  params.frame = ReadFrameParams(settings);
  params.watermark = ReadWatermarkParams(settings, maxPixels);
  params.output = PrepareOutputFormat(extension, settings);
  return params;
}

}  // namespace rondix
