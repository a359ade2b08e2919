#include "run/image_steps.h"

#include <utility>

#include "image/color_adjust.h"
#include "image/flip.h"
#include "image/resize.h"
#include "image/rotation.h"
#include "run/output_encoding.h"

namespace rondix {
namespace {

// A step that is one image operation on its own part of the parameters.
template <auto Operation, auto Part>
Bitmap Plain(Bitmap image, const ImageStepParams& params, ImageStepFile&) {
  return Operation(std::move(image), params.*Part);
}

Bitmap ResizeStep(Bitmap image, const ImageStepParams& params, ImageStepFile& file) {
  image = Resize(std::move(image), params.resize);
  // The name and the frame and watermark take the size after resizing.
  file.facts.finalWidth = static_cast<int32_t>(image.width());
  file.facts.finalHeight = static_cast<int32_t>(image.height());
  return image;
}

// Never silently without the frame or watermark that was asked for.
Bitmap OverlaysPresentStep(Bitmap image, const ImageStepParams& params, ImageStepFile& file) {
  if (params.drawsOverlays && file.overlays == nullptr) return Bitmap();
  return image;
}

// The overlay steps take and give raw bitmaps, since they may come from a module: ownership
// crosses here and nowhere else.
template <typename Draw>
Bitmap ThroughOverlays(Bitmap image, Draw draw) {
  if (!image) return image;
  return Bitmap(draw(image.release()));
}

Bitmap FrameStep(Bitmap image, const ImageStepParams&, ImageStepFile& file) {
  if (file.overlays == nullptr) return image;
  return ThroughOverlays(std::move(image), [&file](FIBITMAP* raw) {
    return file.overlays->drawFrame(raw, file.facts.finalWidth, file.facts.finalHeight,
                                    file.settings);
  });
}

Bitmap WatermarkStep(Bitmap image, const ImageStepParams& params, ImageStepFile& file) {
  if (file.overlays == nullptr) return image;
  if (file.beforeWatermark) file.beforeWatermark();
  return ThroughOverlays(std::move(image), [&file, &params](FIBITMAP* raw) {
    return file.overlays->drawWatermark(raw, file.facts.finalWidth, file.facts.finalHeight,
                                        file.settings, file.font, file.facts, params.output);
  });
}

Bitmap OutputDepthStep(Bitmap image, const ImageStepParams& params, ImageStepFile& file) {
  if (!image) return image;  // a file without an image keeps the run's depth in its facts
  file.facts.targetBitsPerPixel =
      TargetBitsPerPixel(params.output, file.facts.loadedBitsPerPixel);
  return ConvertForOutput(std::move(image), file.facts.targetBitsPerPixel,
                          params.output.extension);
}

constexpr ImageStepRow kImageSteps[] = {
    {"rotation", &Plain<&Rotate, &ImageStepParams::rotation>},
    {"resize", &ResizeStep},
    {"flip", &Plain<&Flip, &ImageStepParams::flip>},
    {"colour correction", &Plain<&CorrectColors, &ImageStepParams::colorCorrection>},
    {"greyscale", &Plain<&Greyscale, &ImageStepParams::greyscale>},
    {"threshold", &Plain<&Threshold, &ImageStepParams::threshold>},
    {"dither", &Plain<&Dither, &ImageStepParams::dither>},
    {"frame and watermark", &OverlaysPresentStep},
    // Frame and watermark are laid out on the size after resizing.
    {"frame", &FrameStep},
    {"watermark", &WatermarkStep},
    {"output depth", &OutputDepthStep},
};

}  // namespace

std::span<const ImageStepRow> ImageSteps() { return kImageSteps; }

SteppedImage RunImageSteps(Bitmap image, const ImageStepParams& params, ImageStepFile& file) {
  SteppedImage result{std::move(image), {}};
  for (const ImageStepRow& step : kImageSteps) {
    const bool had = static_cast<bool>(result.image);
    result.image = step.run(std::move(result.image), params, file);
    if (had && !result.image) result.reason = "the " + std::string(step.name) + " step failed";
  }
  return result;
}

}  // namespace rondix
