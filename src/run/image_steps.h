// The fixed chain of image steps between decoding and writing, as a table of named steps.
//
// Every step runs for every file, with or without an image: a step given no image hands on
// none, and one that is off hands back the very bitmap it got. So the facts a file leaves
// (its size after resizing) are the same wherever its image was lost, and the file's reason
// names the first step that lost it.
#pragma once
#include <cstddef>
#include <functional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>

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
  const OverlaySteps* overlays = nullptr;  // frame and watermark; null when not loaded
  // Runs before the watermark is drawn (waiting for the earlier files when its text needs
  // them); may be empty.
  std::function<void()> beforeWatermark;
  // Asked before each step: a stop leaves the file without an image (a preview that a newer
  // one replaces). Never stopped in a run.
  std::stop_token stop;
  // Told after each step, with how many of the steps have run; may be empty.
  std::function<void(size_t done, size_t total)> stepDone;
};

using ImageStep = Bitmap (*)(Bitmap image, const ImageStepParams& params, ImageStepFile& file);

// What a step, as the parameters set it, does to an image of `bpp` bits (0: not known yet;
// steps whose work depends on the depth then answer as if they could work pixel by pixel).
enum class StepWork {
  None,          // leaves the image as it is
  Pixels,        // makes each pixel from that pixel alone: it may run on one row at a time
  WholePicture,  // needs the whole picture at once
};
using StepWorkTest = StepWork (*)(const ImageStepParams& params, const FileFacts& facts,
                                  unsigned bpp);

struct ImageStepRow {
  std::string_view name;  // in the file's reason: "the <name> step failed"
  ImageStep run;
  StepWorkTest work;
};

// The steps in the order they run.
std::span<const ImageStepRow> ImageSteps();

struct SteppedImage {
  Bitmap image;          // none when a step failed
  std::string reason;    // why there is no image
  bool stopped = false;  // the file's stop token ended the chain before a step
};

// Runs every step of ImageSteps() on `image`.
SteppedImage RunImageSteps(Bitmap image, const ImageStepParams& params, ImageStepFile& file);

// What the chain as a whole does to a picture decoded at `bpp` bits (0: not known yet): the
// most any of its steps does. Past a step that changes the depth, the later steps are asked
// without it, so Pixels may still turn out WholePicture when the row is run.
StepWork ChainWork(const ImageStepParams& params, const FileFacts& facts, unsigned bpp);

// Runs the steps on a picture of one row (a part of a picture converted row by row) and
// gives the row to write. No image, and `wholePicture` set, when a step would need the whole
// picture for the depth it gets. Steps that leave facts leave those of the row (its size).
SteppedImage RunImageStepsOnRow(Bitmap row, const ImageStepParams& params, ImageStepFile& file,
                                bool& wholePicture);

}  // namespace rondix
