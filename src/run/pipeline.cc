#include "run/pipeline.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "image/bitmap.h"
#include "run/file_type.h"
#include "run/filename_mask.h"
#include "run/image_steps.h"
#include "run/output_encoding.h"
#include "run/stream_file.h"
#include "tga/tga_load.h"

namespace rondix {
namespace {

// Makes each folder of `relative` below `base` (which exists), telling `made` the ones it
// made; false with the system's text.
bool MakeSubfolders(const std::string& base, const std::string& relative,
                    std::vector<std::string>& made, std::string& error) {
  std::string path = base;
  for (size_t from = 0, slash; (slash = relative.find('/', from)) != std::string::npos;
       from = slash + 1) {
    path += relative.substr(from, slash + 1 - from);
    if (mkdir(path.c_str(), 0777) == 0) {
      made.push_back(path);
    } else if (errno != EEXIST) {
      error = "cannot make folder " + path + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

}  // namespace

std::string InputFileFolder(const std::string& inputFile, const std::string& workingFolder) {
  size_t slash = inputFile.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : inputFile.substr(0, slash + 1);
  if (!folder.starts_with('/')) {
    std::string base = workingFolder;
    if (!base.empty() && !base.ends_with('/')) base += '/';
    folder = base + folder;
  }
  return folder;
}

namespace {

// How many random values a name may try before its file fails as a name already written.
constexpr int kRandomNameTries = 100;

// One attempt at the file; `random` overrides the random value the earlier files leave. Sets
// `redraw` when the name came out as one already written and the watermark shows the random
// value: the file is then drawn again with another one.
ConvertedFile ConvertWith(const FileJob& job, const FileContext& ctx, std::optional<int32_t> random,
                          bool& redraw) {
  const RunPlan& plan = ctx.plan;
  ConvertedFile result;
  FileOutcome& out = result.outcome;

  // This file's own facts, read by the name and the watermark text.
  FileFacts& facts = out.facts;
  facts.inputPath = job.inputPath;
  facts.relativeSubfolder = job.relativeSubfolder;
  facts.counter = plan.firstCounter;
  facts.randomValue = plan.firstRandomValue;
  facts.targetBitsPerPixel = plan.output().targetBitsPerPixel;
  bool waited = false;
  const auto awaitEarlier = [&] {
    if (!waited && ctx.awaitEarlier) ctx.awaitEarlier(facts);
    if (!waited && random) facts.randomValue = *random;
    waited = true;
  };

  const std::string folder = plan.choices.besideInputs
                                 ? InputFileFolder(job.inputPath, plan.choices.workingFolder)
                                 : plan.outputFolder;
  const bool addSubfolder = !plan.choices.besideInputs && plan.keepSubfolders;
  const auto name = [&] {
    return folder + (addSubfolder ? job.relativeSubfolder : "") +
           ExpandFilenameMask(plan.nameMask, facts, plan.output().extension, plan.clock);
  };
  std::optional<UpToDateCheck> ownCheck;
  const auto upToDate = [&] {
    if (ctx.upToDate != nullptr) {
      return (*ctx.upToDate)(job.inputPath, job.inputModified, facts.outputPath);
    }
    if (!ownCheck) ownCheck.emplace(!plan.choices.dryRun);
    return (*ownCheck)(job.inputPath, job.inputModified, facts.outputPath);
  };
  // A name that does not show the picture is known before decoding: an up-to-date file
  // costs a look at its output (and at its input, unless the gathering saw it).
  if (plan.choices.skipUpToDate && !plan.nameNeedsImage) {
    facts.outputPath = name();
    if (upToDate()) {
      out.upToDate = true;
      return result;
    }
  }

  // A random name that met one written before is drawn again, never failed for a chance; a
  // name that shows the picture can be found up to date only now.
  const auto placeOutput = [&](bool whole) {
    if (plan.nameWaits) awaitEarlier();
    facts.outputPath = name();
    if (plan.choices.skipUpToDate && plan.nameNeedsImage && upToDate()) {
      out.upToDate = true;
      return false;
    }
    if (plan.nameDrawsRandom && ctx.nameTaken && ctx.nameTaken(facts.outputPath)) {
      if (whole && plan.watermarkDrawsRandom) {
        redraw = true;
        return false;
      }
      for (int tries = 0; tries < kRandomNameTries && ctx.nameTaken(facts.outputPath); ++tries) {
        facts.randomValue = RandomProjectValue();
        facts.outputPath = name();
      }
    }
    // A dry run makes no folder.
    return plan.choices.dryRun || !(addSubfolder && plan.choices.createSubfolders) ||
           MakeSubfolders(folder, job.relativeSubfolder, result.madeFolders, out.reason);
  };

  // A picture that no step needs whole goes from the file to the PNG row by row.
  const StreamingFile streaming{plan.imageSteps, facts, out, [&] { return placeOutput(false); },
                                ctx.encoderThreads};
  if (plan.choices.dryRun) {
    if (const StreamPlanPtr rows = PlanStream(job.inputPath, streaming)) {
      out.wouldWrite = ReadStream(*rows, streaming);
      return result;
    }
  } else if (StreamOneFile(job.inputPath, streaming, result.output)) {
    return result;
  }

  LoadedTarga loaded = LoadTargaFile(job.inputPath, plan.maxPixels);
  out.fileFormat = loaded.inspected ? std::string("TGA") : IdentifyFileType(job.inputPath);
  Bitmap image = std::move(loaded.image);
  facts.loadedBitsPerPixel = static_cast<int32_t>(image.bpp());
  if (image.width() == 0 || image.height() == 0) {
    out.reason = loaded.reason.empty() ? "empty image" : loaded.reason;
    return result;
  }

  ImageStepFile stepFile{facts, ctx.overlays, {}};
  if (plan.watermarkWaits) stepFile.beforeWatermark = awaitEarlier;
  SteppedImage stepped = RunImageSteps(std::move(image), plan.imageSteps, stepFile);
  image = std::move(stepped.image);

  if (!image) {
    if (plan.nameWaits) awaitEarlier();
    facts.outputPath = name();
    out.reason = stepped.reason;
    return result;
  }
  if (!placeOutput(true)) return result;
  if (plan.choices.dryRun) {
    out.wouldWrite = true;
    return result;
  }
  std::string error;
  const int threads = ctx.encoderThreads ? ctx.encoderThreads() : 1;
  const OutputEncoding& output = plan.output();
  result.output = WriteOutputFile(image.get(), output.formatId, facts.outputPath, output.saveFlags,
                                  threads, error);
  if (!result.output) out.reason = "cannot write " + facts.outputPath + ": " + error;
  return result;
}

}  // namespace

ConvertedFile ConvertOneFile(const FileJob& job, const FileContext& ctx) {
  std::optional<int32_t> random;
  for (int tries = 0;; ++tries) {
    bool redraw = false;
    ConvertedFile file = ConvertWith(job, ctx, random, redraw);
    if (!redraw) return file;
    if (tries + 1 == kRandomNameTries) {
      // Out of luck: written as it is, the settler refuses the name with its reason.
      FileContext alone = ctx;
      alone.nameTaken = {};
      return ConvertWith(job, alone, random, redraw);
    }
    random = RandomProjectValue();
  }
}

}  // namespace rondix
