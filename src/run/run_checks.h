// The checks a run makes before it starts, shared by the console and the desktop: each
// reports the first problem it finds, and each front end words it in its own way.
#pragma once
#include "core/settings.h"
#include "run/overlay_steps.h"

namespace rondix {

enum class RunProblem {
  None,
  InvalidWidth,           // resizing with a width of 0
  InvalidHeight,          // resizing with a height of 0 (also with the aspect ratio kept)
  InvalidFont,            // the text watermark's font cannot be loaded
  EmptyWatermarkImage,    // a picture watermark without a file name
  InvalidWatermarkImage,  // a picture watermark whose file is missing or empty
};

// Both sizes must be set when resizing is on.
RunProblem CheckResize(const SettingsStore& settings);

// A text watermark loads its font with `overlays` into a handle that frees it after the
// run (no steps: no font); a picture watermark needs a non-empty file.
RunProblem PrepareWatermark(const SettingsStore& settings, const OverlaySteps* overlays,
                            WatermarkFontHandle& font);

}  // namespace rondix
