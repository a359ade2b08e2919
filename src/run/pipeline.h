// The per-file worker of a run: decode, the fixed chain of transforms, output depth, name,
// save and file date, for every entry of the InputList.
//
// Images pass from step to step as owning Bitmaps, through the table of image_steps.h.
//
// Several workers may convert files side by side (RunContext::jobs). Each file's facts
// travel in its own values; the run's records in ProjectState are written only when a file
// is settled, and files are settled in input order (run_order.h), so names, counters,
// printed lines and the records come out as in a run with one worker.
#pragma once
#include <FreeImage.h>

#include <cstdint>
#include <functional>
#include <string>

#include "run/file_outcome.h"
#include "run/image_step_params.h"
#include "run/output_file.h"
#include "run/run_context.h"

namespace rondix {

struct FileJob {
  std::string inputPath;
  std::string relativeSubfolder;
};

// What the conversion of one file reads besides the file.
struct FileContext {
  const SettingsStore& settings;
  const OverlaySteps* overlays = nullptr;  // frame and watermark; a file that needs them fails without
  const WatermarkFont* font = nullptr;
  const ProjectState& run;  // the run's fields, as the driver prepared them
  bool besideInputs = false;
  std::string workingFolder;
  bool createSubfolders = false;
  // Cores the PNG writer may use for this file's picture; empty means one.
  std::function<int()> encoderThreads;
  // Waits until every earlier file of the run is settled and gives `facts` the counter and
  // random value they leave. Empty when the file stands alone.
  std::function<void(ProjectState& facts)> awaitEarlier;
  // Where the file waits for the earlier ones: the text watermark or the name holds a token
  // that depends on them (WaitsForEarlierFiles).
  bool watermarkWaits = false;
  bool nameWaits = false;
  // What the image steps take; read once for a run (ReadImageStepParams).
  ImageStepParams imageSteps;
};

// Sets the two waits of `ctx` from its settings; once for a run, since they hold for every file.
void WaitsForEarlierFiles(FileContext& ctx);

struct ConvertedFile {
  FileOutcome outcome;
  PendingOutput output;  // the finished file, not yet in place; empty when it failed
};

// Converts one file into a flushed temporary file beside its output name. Nothing is put in
// place here: the caller commits the output when the file's turn comes.
ConvertedFile ConvertOneFile(const FileJob& job, const FileContext& ctx);

// Converts every InputList entry in map order with ctx.jobs workers while progress.running
// is not 0; a stop lets the files in progress finish and starts no more, and so does a pause
// until it ends. Updates the progress record under its lock and sets filesConverted at the
// end. Returns 0.
int32_t ConvertFiles(RunContext& ctx);

// True when a text holds a token whose value depends on the files before ("%n%", "%rnd%").
bool NeedsEarlierFiles(std::string_view text);

// The folder of the input file, ending with "/". A relative input path is taken from
// `workingFolder`, so the output lands beside the source wherever the program lives.
std::string InputFileFolder(const std::string& inputFile, const std::string& workingFolder);

// Stamps the output's modification time by "File Timestamp": 0 keeps the time of writing,
// 1 takes the input's, 2 "Custom Timestamp". False when the time could not be set.
bool ApplyFileDate(const SettingsStore& settings, const std::string& inputPath,
                   const std::string& outputPath);

}  // namespace rondix
