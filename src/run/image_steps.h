// The fixed chain of image steps between decoding and writing, as a table of named steps.
//
// Every step runs for every file, with or without an image: a step given no image hands on
// none, and one that is off hands back the very bitmap it got. So the facts a file leaves
// (its size after resizing) are the same wherever its image was lost, and the file's reason
// names the first step that lost it.
#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "image/bitmap.h"
#include "run/file_facts.h"
#include "run/image_step_params.h"
#include "run/overlay_steps.h"

namespace rondix {

// One file's side of the steps.
struct ImageStepFile {
  // The file's own facts: the output depth reads loadedBitsPerPixel and the watermark the
  // text's tokens; resizing leaves finalWidth and finalHeight, the output depth
  // targetBitsPerPixel.
  FileFacts& facts;
  const SettingsStore& settings;           // the frame and watermark read their own
  const OverlaySteps* overlays = nullptr;  // frame and watermark; null when not loaded
  const WatermarkFont* font = nullptr;
  // Runs before the watermark is drawn (waiting for the earlier files when its text needs
  // them); may be empty.
  std::function<void()> beforeWatermark;
};

using ImageStep = Bitmap (*)(Bitmap image, const ImageStepParams& params, ImageStepFile& file);

struct ImageStepRow {
  std::string_view name;  // in the file's reason: "the <name> step failed"
  ImageStep run;
};

// The steps in the order they run.
std::span<const ImageStepRow> ImageSteps();

struct SteppedImage {
  Bitmap image;        // none when a step failed
  std::string reason;  // why there is no image
};

// Runs every step of ImageSteps() on `image`.
SteppedImage RunImageSteps(Bitmap image, const ImageStepParams& params, ImageStepFile& file);

}  // namespace rondix
