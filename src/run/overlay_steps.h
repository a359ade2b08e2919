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

namespace rondix {

struct WatermarkFont;  // draw/watermark_font.h

// Each draw step owns the bitmap it is given and returns the one to go on with, null when
// the file fails.
struct OverlaySteps {
  FIBITMAP* (*drawFrame)(FIBITMAP* image, int width, int height, const SettingsStore& settings);
  // `file` and `output` give the text's tokens their values.
  FIBITMAP* (*drawWatermark)(FIBITMAP* image, int width, int height, const SettingsStore& settings,
                             const WatermarkFont* font, const FileFacts& file,
                             const OutputEncoding& output);
  // The text watermark's font from "Font", "Font Size", "Font Style", "Font Effect"; null
  // when the family is not available.
  WatermarkFont* (*loadFont)(const SettingsStore& settings);
  void (*freeFont)(WatermarkFont* font);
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
