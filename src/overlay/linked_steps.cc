#include "overlay/linked_steps.h"

#include "draw/watermark_font.h"
#include "overlay/frame.h"
#include "overlay/watermark.h"

namespace rondix {
namespace {

// The table's steps take and give raw bitmaps, which cross the module boundary; ownership
// goes into a Bitmap here and out of it again.
FIBITMAP* Frame(FIBITMAP* image, int width, int height, const SettingsStore& settings) {
  return DrawFrame(Bitmap(image), width, height, settings).release();
}

FIBITMAP* Watermark(FIBITMAP* image, int width, int height, const SettingsStore& settings,
                    const WatermarkFont* font, const FileFacts& file,
                    const OutputEncoding& output) {
  return DrawWatermark(Bitmap(image), width, height, WatermarkContext{settings, font, file, output})
      .release();
}

WatermarkFont* LoadFont(const SettingsStore& settings) { return LoadWatermarkFont(settings); }

constexpr OverlaySteps kSteps{&Frame, &Watermark, &LoadFont, &FreeWatermarkFont};

}  // namespace

const OverlaySteps& LinkedOverlaySteps() { return kSteps; }

}  // namespace rondix
