// The plan of a run: what every file of it reads, fixed once before the first file starts,
// from the settings, the records the driver prepared (ProjectState) and the driver's own
// choices (RunContext). Files read the plan and never the settings or the records, so
// nothing a file needs grows with the number of files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "run/image_step_params.h"
#include "run/output_encoding.h"
#include "run/run_context.h"

namespace rondix {

// How a written file is dated: "File Timestamp" 0 keeps the time of writing, 1 takes the
// input's, 2 "Custom Timestamp".
struct FileDate {
  int32_t rule = 0;
  int32_t custom = 0;  // seconds since 1970-01-01
};

struct RunPlan {
  const RunChoices& choices;    // the driver's, in the run context, which outlives the plan
  std::string outputFolder;     // ends with "/"; unused when choices.besideInputs
  bool keepSubfolders = false;  // outputs go below the output folder in the input's subfolder
  bool nameNeedsImage = false;  // the name shows the picture's size or depth
  size_t workers = 1;           // files converted side by side, at least one
  bool debugLines = false;      // the console's lines for every file
  // A file waits until the files before it are settled before the step whose text holds a
  // token that depends on them ("%n%", "%rnd%").
  bool watermarkWaits = false;
  bool nameWaits = false;
  // The name or the watermark text holds "%rnd%": a chance collision draws again.
  bool nameDrawsRandom = false;
  bool watermarkDrawsRandom = false;
  // What "%n%" and "%rnd%" give until the first file is written.
  int32_t firstCounter = 1;
  int32_t firstRandomValue = 1;
  std::string nameMask;  // "Filename Mask" as written
  LocalClock clock;      // what the date tokens of names read; empty: the real clock
  FileDate fileDate;
  uint64_t maxPixels = kDefaultMaxPixels;  // the largest picture a file may decode to
  // What the image steps take (ReadImageStepParams), with the watermark's font and its
  // picture, decoded once for every file; `output` is also its output depth.
  ImageStepParams imageSteps;

  // How every file is written.
  const OutputEncoding& output() const { return imageSteps.output; }
};

// The plan of a run over `files` files. A picture watermark's picture is loaded here, once,
// before the first file: one that cannot be loaded leaves every file without it.
RunPlan PlanRun(const RunContext& ctx, size_t files);

// True when a text holds a token whose value depends on the files before ("%n%", "%rnd%").
bool NeedsEarlierFiles(std::string_view text);

}  // namespace rondix
