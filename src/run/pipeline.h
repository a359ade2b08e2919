// The conversion of one file of a run: decode, the fixed chain of transforms, output depth
// and save into a temporary file, under the name output_naming.h gives it (or none, when the
// output is up to date). Putting it in place is the settler's (settler.h).
//
// Images pass from step to step as owning Bitmaps, through the table of image_steps.h.
//
// Several files may be converted side by side (convert_files.h). Each reads the run's plan
// and fills its own facts; nothing here writes a record shared with other files.
#pragma once
#include <FreeImage.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "image/bitmap.h"
#include "run/file_facts.h"
#include "run/file_outcome.h"
#include "run/image_step_params.h"
#include "run/output_file.h"
#include "run/overlay_steps.h"
#include "run/run_plan.h"
#include "run/up_to_date.h"

namespace rondix {

struct FileJob {
  std::string inputPath;
  std::string relativeSubfolder;
  std::optional<timespec> inputModified;  // as the gathering saw it; none: looked at anew
};

// What the conversion of one file reads besides the file.
struct FileContext {
  const RunPlan& plan;
  const OverlaySteps* overlays = nullptr;  // frame and watermark; a file that needs them fails
  // Cores the PNG writer may use for this file's picture; empty means one.
  std::function<int()> encoderThreads;
  // Waits until every earlier file of the run is settled and gives `facts` the counter and
  // random value they leave. Empty when the file stands alone.
  std::function<void(FileFacts& facts)> awaitEarlier;
  // Whether an earlier file of the run wrote this output path; asked only once every earlier
  // file is settled (a name that waits for them). Empty: no name is taken.
  std::function<bool(const std::string& outputPath)> nameTaken;
  // The worker's own check for --update, its folders kept open; null: one for this file.
  UpToDateCheck* upToDate = nullptr;
};

struct ConvertedFile {
  FileOutcome outcome;
  PendingOutput output;  // the finished file, not yet in place; empty when it failed
  // Folders this file made below the output folder; the run removes those left empty.
  std::vector<std::string> madeFolders;
};

// Converts one file into a flushed temporary file beside its output name. Nothing is put in
// place here: the caller commits the output when the file's turn comes.
ConvertedFile ConvertOneFile(const FileJob& job, const FileContext& ctx);

// A file stepped for a look rather than for a run (run/preview.h).
struct StepWatch {
  std::stop_token stop;  // asked before decoding and before each step
  // Told after each step (ImageStepFile::stepDone); may be empty.
  std::function<void(size_t done, size_t total)> stepDone;
  // Given the picture as decoded, before any step; may be empty.
  std::function<void(const Bitmap& decoded)> decoded;
};

struct SteppedFile {
  FileOutcome outcome;   // its facts and name; the reason when it failed
  Bitmap image;          // what would be encoded; none when it failed or stopped
  bool stopped = false;  // the watch's stop token ended it
};

// One file as ConvertOneFile makes it up to the encoding: decoded, through the steps and
// named, on the bitmap path whatever the picture. Nothing is written: the plan must be a dry
// run's, without --update, so that no folder is made either.
SteppedFile StepOneFile(const FileJob& job, const FileContext& ctx, const StepWatch& watch);

// The folder of the input file, ending with "/". A relative input path is taken from
// `workingFolder`, so the output lands beside the source wherever the program lives.
std::string InputFileFolder(const std::string& inputFile, const std::string& workingFolder);

}  // namespace rondix
