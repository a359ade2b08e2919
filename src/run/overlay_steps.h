// The steps that draw on a picture (frame and watermark) as a table, so the pipeline can run
// without the drawing libraries when a run draws nothing: the console program loads them
// only when a frame or a watermark is asked for.
#pragma once
#include <FreeImage.h>

#include <functional>
#include <memory>

#include "core/settings.h"
#include "run/file_facts.h"
#include "run/output_encoding.h"
#include "run/overlay_params.h"

namespace rondix {

struct WatermarkFont;  // draw/watermark_font.h

// Each draw step owns the bitmap it is given and returns the one to go on with, null when
// the file fails. The draw steps read the run's parameters only; the loaders run once per
// run, before the first file.
struct OverlaySteps {
  FIBITMAP* (*drawFrame)(FIBITMAP* image, int width, int height, const FrameParams& frame);
  // `file` and `output` give the text's tokens their values.
  FIBITMAP* (*drawWatermark)(FIBITMAP* image, int width, int height,
                             const WatermarkParams& watermark, const FileFacts& file,
                             const OutputEncoding& output);
  // The text watermark's font from "Font", "Font Size", "Font Style", "Font Effect"; null
  // when the family is not available.
  WatermarkFont* (*loadFont)(const SettingsStore& settings);
  void (*freeFont)(WatermarkFont* font);
  // The picture watermark's overlay from the picture the parameters name; null when it
  // cannot be loaded.
  FIBITMAP* (*loadPicture)(const WatermarkParams& watermark);
};

// True when a run with these settings draws: a frame or a watermark is on.
bool NeedsOverlaySteps(const SettingsStore& settings);

using WatermarkFontHandle = std::unique_ptr<WatermarkFont, void (*)(WatermarkFont*)>;

inline WatermarkFontHandle NoWatermarkFont() {
  return {nullptr, [](WatermarkFont*) {}};
}

// Gives the overlay steps when they can be had (loading them if need be); null otherwise.
using OverlayLoader = std::function<const OverlaySteps*()>;

}  // namespace rondix
