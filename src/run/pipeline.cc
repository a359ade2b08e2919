#include "run/pipeline.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "image/bitmap.h"
#include "image/color_adjust.h"
#include "run/file_type.h"
#include "run/filename_mask.h"
#include "image/flip.h"
#include "run/output_encoding.h"
#include "image/resize.h"
#include "image/rotation.h"
#include "tga/tga_load.h"

namespace rondix {
namespace {

int Width(const Bitmap& image) { return image ? static_cast<int>(FreeImage_GetWidth(image.get())) : 0; }
int Height(const Bitmap& image) { return image ? static_cast<int>(FreeImage_GetHeight(image.get())) : 0; }

// Makes each folder of `relative` below `base` (which exists); false with the system's text.
bool MakeSubfolders(const std::string& base, const std::string& relative, std::string& error) {
  std::string path = base;
  for (size_t from = 0, slash; (slash = relative.find('/', from)) != std::string::npos;
       from = slash + 1) {
    path += relative.substr(from, slash + 1 - from);
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
      error = "cannot make folder " + path + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

// Runs one pixel step unless an earlier one failed; remembers the first that fails.
class StepChain {
 public:
  explicit StepChain(Bitmap& image) : image_(image) {}

  template <typename Step>
  void Run(const char* name, Step step) {
    if (!image_) return;
    image_.reset(step(image_.release()));
    if (!image_ && failed_ == nullptr) failed_ = name;
  }

  std::string Reason() const {
    return failed_ != nullptr ? std::string("the ") + failed_ + " step failed" : std::string();
  }

 private:
  Bitmap& image_;
  const char* failed_ = nullptr;
};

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

ConvertedFile ConvertOneFile(const FileJob& job, const FileContext& ctx) {
  const SettingsStore& settings = ctx.settings;
  const RunPlan& plan = ctx.plan;
  ConvertedFile result;
  FileOutcome& out = result.outcome;

  // This file's own facts, read by the name and the watermark text.
  FileFacts& facts = out.facts;
  facts.inputPath = job.inputPath;
  facts.relativeSubfolder = job.relativeSubfolder;
  facts.counter = plan.firstCounter;
  facts.randomValue = plan.firstRandomValue;
  facts.targetBitsPerPixel = plan.output.targetBitsPerPixel;
  bool waited = false;
  const auto awaitEarlier = [&] {
    if (!waited && ctx.awaitEarlier) ctx.awaitEarlier(facts);
    waited = true;
  };

  LoadedTarga loaded = LoadTargaFile(job.inputPath, MaxPixelsFromEnvironment());
  out.fileFormat = loaded.inspected ? std::string("TGA") : IdentifyFileType(job.inputPath);
  Bitmap image(loaded.image);
  facts.loadedBitsPerPixel = image ? static_cast<int32_t>(FreeImage_GetBPP(image.get())) : 0;
  if (Width(image) == 0 || Height(image) == 0) {
    out.reason = loaded.reason.empty() ? "empty image" : loaded.reason;
    return result;
  }

  StepChain steps(image);
  steps.Run("rotation", [&](FIBITMAP* b) { return ApplyRotation(b, settings); });
  const int turnedWidth = Width(image);
  const int turnedHeight = Height(image);
  steps.Run("resize", [&](FIBITMAP* b) { return ApplyResize(b, turnedWidth, turnedHeight, settings); });
  const int width = Width(image);
  const int height = Height(image);
  facts.finalWidth = width;
  facts.finalHeight = height;

  if (image) ApplyFlip(image.get(), settings);
  steps.Run("colour correction", [&](FIBITMAP* b) { return ApplyColorCorrection(b, settings); });
  steps.Run("greyscale", [&](FIBITMAP* b) { return ApplyGreyscale(b, settings); });
  steps.Run("threshold", [&](FIBITMAP* b) { return ApplyThreshold(b, settings); });
  steps.Run("dither", [&](FIBITMAP* b) { return ApplyDither(b, settings); });
  // Frame and watermark are laid out on the size after resizing.
  if (ctx.overlays != nullptr) {
    const OverlaySteps& overlays = *ctx.overlays;
    steps.Run("frame", [&](FIBITMAP* b) { return overlays.drawFrame(b, width, height, settings); });
    if (plan.watermarkWaits) awaitEarlier();
    steps.Run("watermark", [&](FIBITMAP* b) {
      return overlays.drawWatermark(b, width, height, settings, ctx.font, facts, plan.output);
    });
  } else if (NeedsOverlaySteps(settings)) {
    // Never silently without the frame or watermark that was asked for.
    steps.Run("frame and watermark", [](FIBITMAP* b) {
      FreeImage_Unload(b);
      return static_cast<FIBITMAP*>(nullptr);
    });
  }
  steps.Run("output depth", [&](FIBITMAP* b) { return ConvertForOutput(b, plan.output, facts); });

  if (plan.nameWaits) awaitEarlier();
  const std::string folder = plan.besideInputs ? InputFileFolder(job.inputPath, plan.workingFolder)
                                               : plan.outputFolder;
  const bool addSubfolder = !plan.besideInputs && plan.keepSubfolders;
  facts.outputPath = folder + (addSubfolder ? job.relativeSubfolder : "") +
                     ExpandFilenameMask(settings, facts, plan.output.extension);

  if (!image) {
    out.reason = steps.Reason();
    return result;
  }
  if (addSubfolder && plan.createSubfolders &&
      !MakeSubfolders(folder, job.relativeSubfolder, out.reason)) {
    return result;
  }
  std::string error;
  const int threads = ctx.encoderThreads ? ctx.encoderThreads() : 1;
  result.output = WriteOutputFile(image.get(), plan.output.formatId, facts.outputPath,
                                  plan.output.saveFlags, threads, error);
  if (!result.output) out.reason = "cannot write " + facts.outputPath + ": " + error;
  return result;
}

}  // namespace rondix
