#include "run/image_steps.h"

#include <algorithm>
#include <iterator>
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

Bitmap FrameStep(Bitmap image, const ImageStepParams& params, ImageStepFile& file) {
  if (file.overlays == nullptr) return image;
  return ThroughOverlays(std::move(image), [&file, &params](FIBITMAP* raw) {
    return file.overlays->drawFrame(raw, file.facts.finalWidth, file.facts.finalHeight,
                                    params.frame);
  });
}

Bitmap WatermarkStep(Bitmap image, const ImageStepParams& params, ImageStepFile& file) {
  if (file.overlays == nullptr) return image;
  if (file.beforeWatermark) file.beforeWatermark();
  return ThroughOverlays(std::move(image), [&file, &params](FIBITMAP* raw) {
    return file.overlays->drawWatermark(raw, file.facts.finalWidth, file.facts.finalHeight,
                                        params.watermark, file.facts, params.output);
  });
}

Bitmap OutputDepthStep(Bitmap image, const ImageStepParams& params, ImageStepFile& file) {
  if (!image) return image;  // a file without an image keeps the run's depth in its facts
  file.facts.targetBitsPerPixel = TargetBitsPerPixel(params.output, file.facts.loadedBitsPerPixel);
  return ConvertForOutput(std::move(image), file.facts.targetBitsPerPixel, params.output.extension);
}

// ---- What each step does ----

StepWork WholeWhen(bool on) { return on ? StepWork::WholePicture : StepWork::None; }
StepWork PixelsWhen(bool on) { return on ? StepWork::Pixels : StepWork::None; }

StepWork Turning(const ImageStepParams& params, const FileFacts&, unsigned) {
  return WholeWhen(Turns(params.rotation));
}
StepWork Resizing(const ImageStepParams& params, const FileFacts&, unsigned) {
  return WholeWhen(params.resize.on);
}
StepWork Flipping(const ImageStepParams& params, const FileFacts&, unsigned) {
  return WholeWhen(params.flip.horizontal || params.flip.vertical);
}
StepWork Correcting(const ImageStepParams& params, const FileFacts&, unsigned) {
  return PixelsWhen(params.colorCorrection.on);
}
StepWork Greying(const ImageStepParams& params, const FileFacts&, unsigned) {
  return PixelsWhen(params.greyscale.on);
}
StepWork Thresholding(const ImageStepParams& params, const FileFacts&, unsigned) {
  return PixelsWhen(params.threshold.on);
}
// Error diffusion carries each pixel's error on to the next row.
StepWork Dithering(const ImageStepParams& params, const FileFacts&, unsigned) {
  return WholeWhen(params.dither.on);
}
StepWork Drawing(const ImageStepParams& params, const FileFacts&, unsigned) {
  return WholeWhen(params.drawsOverlays);
}
StepWork ChangingDepth(const ImageStepParams& params, const FileFacts& facts, unsigned bpp) {
  if (bpp == 0) return StepWork::Pixels;
  const int32_t target = TargetBitsPerPixel(params.output, facts.loadedBitsPerPixel);
  if (bpp == static_cast<unsigned>(target)) return StepWork::None;
  return ConvertsPixelByPixel(bpp, target, params.output.extension) ? StepWork::Pixels
                                                                    : StepWork::WholePicture;
}

constexpr ImageStepRow kImageSteps[] = {
    {"rotation", &Plain<&Rotate, &ImageStepParams::rotation>, &Turning},
    {"resize", &ResizeStep, &Resizing},
    {"flip", &Plain<&Flip, &ImageStepParams::flip>, &Flipping},
    {"colour correction", &Plain<&CorrectColors, &ImageStepParams::colorCorrection>, &Correcting},
    {"greyscale", &Plain<&Greyscale, &ImageStepParams::greyscale>, &Greying},
    {"threshold", &Plain<&Threshold, &ImageStepParams::threshold>, &Thresholding},
    {"dither", &Plain<&Dither, &ImageStepParams::dither>, &Dithering},
    {"frame and watermark", &OverlaysPresentStep, &Drawing},
    // Frame and watermark are laid out on the size after resizing.
    {"frame", &FrameStep, &Drawing},
    {"watermark", &WatermarkStep, &Drawing},
    {"output depth", &OutputDepthStep, &ChangingDepth},
};

}  // namespace

std::span<const ImageStepRow> ImageSteps() { return kImageSteps; }

StepWork ChainWork(const ImageStepParams& params, const FileFacts& facts, unsigned bpp) {
  // Steps that are off keep the depth, so each one that is on gets the decoded one until a
  // step that changes the depth is on; after it the depth is not known here.
  StepWork most = StepWork::None;
  for (const ImageStepRow& step : kImageSteps) {
    const StepWork work = step.work(params, facts, most == StepWork::None ? bpp : 0);
    most = std::max(most, work);
  }
  return most;
}

SteppedImage RunImageStepsOnRow(Bitmap row, const ImageStepParams& params, ImageStepFile& file,
                                bool& wholePicture) {
  SteppedImage result{std::move(row), {}};
  wholePicture = false;
  for (const ImageStepRow& step : kImageSteps) {
    if (step.work(params, file.facts, result.image.bpp()) == StepWork::WholePicture) {
      wholePicture = true;
      return {};
    }
    const bool had = static_cast<bool>(result.image);
    result.image = step.run(std::move(result.image), params, file);
    if (had && !result.image) result.reason = "the " + std::string(step.name) + " step failed";
  }
  return result;
}

SteppedImage RunImageSteps(Bitmap image, const ImageStepParams& params, ImageStepFile& file) {
  SteppedImage result{std::move(image), {}};
  const size_t total = std::size(kImageSteps);
  for (size_t done = 0; done < total; ++done) {
    if (file.stop.stop_requested()) return {{}, {}, true};
    const ImageStepRow& step = kImageSteps[done];
    const bool had = static_cast<bool>(result.image);
    result.image = step.run(std::move(result.image), params, file);
    if (had && !result.image) result.reason = "the " + std::string(step.name) + " step failed";
    if (file.stepDone) file.stepDone(done + 1, total);
  }
  return result;
}

}  // namespace rondix
