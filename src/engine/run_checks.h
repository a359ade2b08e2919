// The checks a run makes before it starts, shared by the console and the desktop: each
// reports the first problem it finds, and each front end words it in its own way.
#pragma once
#include <memory>

#include "core/settings.h"
#include "draw/watermark_font.h"

namespace rondix {

enum class RunProblem {
  None,
  InvalidWidth,           // resizing with a width of 0
  InvalidHeight,          // resizing with a height of 0 (also with the aspect ratio kept)
  InvalidFont,            // the text watermark's font cannot be loaded
  EmptyWatermarkImage,    // a picture watermark without a file name
  InvalidWatermarkImage,  // a picture watermark whose file is missing or empty
};

using WatermarkFontHandle = std::unique_ptr<WatermarkFont, decltype(&FreeWatermarkFont)>;

inline WatermarkFontHandle NoWatermarkFont() { return {nullptr, &FreeWatermarkFont}; }

// Both sizes must be set when resizing is on.
RunProblem CheckResize(const SettingsStore& settings);

// A text watermark loads its font into `font` (freed by the handle after the run); a
// picture watermark needs a non-empty file.
RunProblem PrepareWatermark(const SettingsStore& settings, WatermarkFontHandle& font);

}  // namespace rondix
