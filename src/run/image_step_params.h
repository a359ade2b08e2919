// What the image steps of a run take, read once per run from the settings and the output
// format the driver chose; each image operation sees only its own part.
#pragma once
#include <string>

#include "core/settings.h"
#include "image/color_adjust.h"
#include "image/flip.h"
#include "image/resize.h"
#include "image/rotation.h"
#include "run/output_encoding.h"
#include "run/overlay_params.h"

namespace rondix {

struct ImageStepParams {
  RotationParams rotation;
  ResizeParams resize;
  FlipParams flip;
  ColorCorrectionParams colorCorrection;
  GreyscaleParams greyscale;
  ThresholdParams threshold;
  DitherParams dither;
  bool drawsOverlays = false;  // a frame or a watermark is on (NeedsOverlaySteps)
  FrameParams frame;
  WatermarkParams watermark;  // without font and picture: the run plan gives those
  OutputEncoding output;      // the depth each file is written at
};

// Group "Transform".
RotationParams ReadRotationParams(const SettingsStore& settings);
ResizeParams ReadResizeParams(const SettingsStore& settings);
FlipParams ReadFlipParams(const SettingsStore& settings);

// Group "Adjustment".
ColorCorrectionParams ReadColorCorrectionParams(const SettingsStore& settings);
GreyscaleParams ReadGreyscaleParams(const SettingsStore& settings);
ThresholdParams ReadThresholdParams(const SettingsStore& settings);
DitherParams ReadDitherParams(const SettingsStore& settings);

// Every step's parameters for a run that writes `extension`; `maxPixels` is the largest
// picture a step may make.
ImageStepParams ReadImageStepParams(const SettingsStore& settings, const std::string& extension,
                                    uint64_t maxPixels = kDefaultMaxPixels);

}  // namespace rondix
