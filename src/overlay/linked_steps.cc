#include "overlay/linked_steps.h"

#include "draw/watermark_font.h"
#include "overlay/frame.h"
#include "overlay/watermark.h"

namespace rondix {
namespace {

FIBITMAP* Watermark(FIBITMAP* image, int width, int height, const SettingsStore& settings,
                    const WatermarkFont* font, const FileFacts& file,
                    const OutputEncoding& output) {
  return DrawWatermark(image, width, height, WatermarkContext{settings, font, file, output});
}

WatermarkFont* LoadFont(const SettingsStore& settings) { return LoadWatermarkFont(settings); }

constexpr OverlaySteps kSteps{&DrawFrame, &Watermark, &LoadFont, &FreeWatermarkFont};

}  // namespace

const OverlaySteps& LinkedOverlaySteps() { return kSteps; }

}  // namespace rondix
