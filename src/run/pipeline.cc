#include "run/pipeline.h"

#include <optional>

#include "image/bitmap.h"
#include "run/file_type.h"
#include "run/image_steps.h"
#include "run/output_encoding.h"
#include "run/output_naming.h"
#include "run/stream_file.h"
#include "tga/tga_load.h"

namespace rondix {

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

// The facts a file starts with, before the earlier files or the picture add theirs.
FileFacts FirstFacts(const FileJob& job, const RunPlan& plan) {
  FileFacts facts;
  facts.inputPath = job.inputPath;
  facts.relativeSubfolder = job.relativeSubfolder;
  facts.counter = plan.firstCounter;
  facts.randomValue = plan.firstRandomValue;
  facts.targetBitsPerPixel = plan.output().targetBitsPerPixel;
  return facts;
}

// A picture that no step needs whole goes from the file to the PNG row by row. False when
// the file takes the bitmap path (nothing done).
bool StreamFile(const FileJob& job, const FileContext& ctx, OutputNaming& naming,
                ConvertedFile& result) {
  FileOutcome& out = result.outcome;
  const StreamingFile streaming{
      ctx.plan.imageSteps, out.facts, out,
      [&naming] { return naming.Place(false) == OutputNaming::Placed::kWrite; },
      ctx.encoderThreads};
  if (!ctx.plan.choices.dryRun) return StreamOneFile(job.inputPath, streaming, result.output);
  const StreamPlanPtr rows = PlanStream(job.inputPath, streaming);
  if (rows) out.wouldWrite = ReadStream(*rows, streaming);
  return rows != nullptr;
}

// The picture decoded and through the steps; none, with the reason in `out`, when either
// fails.
Bitmap DecodeAndStep(const FileJob& job, const FileContext& ctx, OutputNaming& naming,
                     FileOutcome& out, const StepWatch* watch = nullptr) {
  const RunPlan& plan = ctx.plan;
  LoadedTarga loaded = LoadTargaFile(job.inputPath, plan.maxPixels);
  out.fileFormat = loaded.inspected ? std::string("TGA") : IdentifyFileType(job.inputPath);
  out.facts.loadedBitsPerPixel = static_cast<int32_t>(loaded.image.bpp());
  if (loaded.image.width() == 0 || loaded.image.height() == 0) {
    out.reason = loaded.reason.empty() ? "empty image" : loaded.reason;
    return {};
  }
  ImageStepFile stepFile{out.facts, ctx.overlays, {}};
  if (plan.watermarkWaits) stepFile.beforeWatermark = [&naming] { naming.AwaitEarlier(); };
  if (watch != nullptr) {
    if (watch->decoded) watch->decoded(loaded.image);
    stepFile.stop = watch->stop;
    stepFile.stepDone = watch->stepDone;
  }
  SteppedImage stepped = RunImageSteps(std::move(loaded.image), plan.imageSteps, stepFile);
  if (stepped.stopped) return {};
  if (!stepped.image) {
    naming.NameFailed();
    out.reason = stepped.reason;
  }
  return std::move(stepped.image);
}

// Decodes the file, runs the steps and writes it into a temporary file, asking `naming` for
// its name once the facts the name reads are in. True when the picture must be drawn again
// with another random value.
bool MakeOutput(const FileJob& job, const FileContext& ctx, OutputNaming& naming,
                ConvertedFile& result) {
  if (StreamFile(job, ctx, naming, result)) return false;
  const Bitmap image = DecodeAndStep(job, ctx, naming, result.outcome);
  if (!image) return false;
  switch (naming.Place(true)) {
    case OutputNaming::Placed::kRedraw: return true;
    case OutputNaming::Placed::kLeave: return false;
    case OutputNaming::Placed::kWrite: break;
  }
  FileOutcome& out = result.outcome;
  if (ctx.plan.choices.dryRun) {
    out.wouldWrite = true;
    return false;
  }
  std::string error;
  const int threads = ctx.encoderThreads ? ctx.encoderThreads() : 1;
  const OutputEncoding& output = ctx.plan.output();
  result.output = WriteOutputFile(image.get(), output.formatId, out.facts.outputPath,
                                  output.saveFlags, threads, error);
  if (!result.output) out.reason = "cannot write " + out.facts.outputPath + ": " + error;
  return false;
}

// One attempt at the file; `random` overrides the random value the earlier files leave. Sets
// `redraw` when the name came out as one already written and the watermark shows the random
// value: the file is then drawn again with another one.
ConvertedFile ConvertWith(const FileJob& job, const FileContext& ctx, std::optional<int32_t> random,
                          bool& redraw) {
  ConvertedFile result;
  result.outcome.facts = FirstFacts(job, ctx.plan);
  OutputNaming naming(job, ctx, random, result);
  if (!naming.UpToDateBeforeDecoding()) redraw = MakeOutput(job, ctx, naming, result);
  return result;
}

}  // namespace

SteppedFile StepOneFile(const FileJob& job, const FileContext& ctx, const StepWatch& watch) {
  SteppedFile stepped;
  if (watch.stop.stop_requested()) {
    stepped.stopped = true;
    return stepped;
  }
  ConvertedFile result;
  result.outcome.facts = FirstFacts(job, ctx.plan);
  OutputNaming naming(job, ctx, std::nullopt, result);
  stepped.image = DecodeAndStep(job, ctx, naming, result.outcome, &watch);
  stepped.stopped = watch.stop.stop_requested() && !stepped.image && result.outcome.reason.empty();
  if (stepped.image && naming.Place(true) != OutputNaming::Placed::kWrite) stepped.image.reset();
  stepped.outcome = std::move(result.outcome);
  return stepped;
}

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
