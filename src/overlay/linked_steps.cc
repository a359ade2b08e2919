#include "overlay/linked_steps.h"

#include "draw/watermark_font.h"
#include "overlay/frame.h"
#include "overlay/watermark.h"

namespace rondix {
namespace {

// The table's steps take and give raw bitmaps, which cross the module boundary; ownership
// goes into a Bitmap here and out of it again.
FIBITMAP* Frame(FIBITMAP* image, int width, int height, const FrameParams& frame) {
  return DrawFrame(Bitmap(image), width, height, frame).release();
}

FIBITMAP* Watermark(FIBITMAP* image, int width, int height, const WatermarkParams& watermark,
                    const FileFacts& file, const OutputEncoding& output) {
  return DrawWatermark(Bitmap(image), width, height, WatermarkContext{watermark, file, output})
      .release();
}

WatermarkFont* LoadFont(const SettingsStore& settings) { return LoadWatermarkFont(settings); }

FIBITMAP* LoadPicture(const WatermarkParams& watermark) {
  return BuildImageOverlay(watermark).release();
}

constexpr OverlaySteps kSteps{&Frame, &Watermark, &LoadFont, &FreeWatermarkFont, &LoadPicture};

}  // namespace

const OverlaySteps& LinkedOverlaySteps() { return kSteps; }

}  // namespace rondix
