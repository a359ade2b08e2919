#include "run/pipeline.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/project.h"
#include "core/text.h"
#include "image/bitmap.h"
#include "run/file_type.h"
#include "run/filename_mask.h"
#include "run/image_steps.h"
#include "run/run_order.h"
#include "tga/tga_load.h"
#include "platform/clock.h"
#include "platform/file_time.h"
#include "platform/open_files_limit.h"
#include "platform/processors.h"

namespace rondix {
namespace {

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

}  // namespace

bool NeedsEarlierFiles(std::string_view text) {
  const std::string lower = AsciiLower(text);
  return lower.find("%n%") != std::string::npos || lower.find("%rnd%") != std::string::npos;
}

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

bool ApplyFileDate(const SettingsStore& settings, const std::string& inputPath,
                   const std::string& outputPath) {
  switch (settings.Int(setting::kFileTimestamp)) {
    case 1:  // ORIGINAL
      return CopyFileModifiedTime(inputPath, outputPath);
    case 2:  // CUSTOM
      return SetFileModifiedTime(outputPath, settings.Int(setting::kCustomTimestamp));
    default:  // CURRENT: the time of writing
      return true;
  }
}

void WaitsForEarlierFiles(FileContext& ctx) {
  const SettingsStore& settings = ctx.settings;
  ctx.watermarkWaits = settings.Int(setting::kDoWatermark) == 1 &&
                       NeedsEarlierFiles(settings.Text(setting::kWatermarkText));
  ctx.nameWaits = NeedsEarlierFiles(settings.Text(setting::kFilenameMask));
}

ConvertedFile ConvertOneFile(const FileJob& job, const FileContext& ctx) {
  const SettingsStore& settings = ctx.settings;
  ConvertedFile result;
  FileOutcome& out = result.outcome;
  out.inputPath = job.inputPath;
  out.relativeSubfolder = job.relativeSubfolder;

  // This file's own facts, read by the name and the watermark text.
  ProjectState facts = ctx.run;
  facts.currentInputPath = job.inputPath;
  facts.currentRelativeSubfolder = job.relativeSubfolder;
  bool waited = false;
  const auto awaitEarlier = [&] {
    if (!waited && ctx.awaitEarlier) ctx.awaitEarlier(facts);
    waited = true;
  };

  LoadedTarga loaded = LoadTargaFile(job.inputPath, MaxPixelsFromEnvironment());
  out.fileFormat = loaded.inspected ? std::string("TGA") : IdentifyFileType(job.inputPath);
  Bitmap image = std::move(loaded.image);
  out.loadedBitsPerPixel = image ? static_cast<int32_t>(FreeImage_GetBPP(image.get())) : 0;
  facts.loadedBitsPerPixel = out.loadedBitsPerPixel;
  if (image.width() == 0 || image.height() == 0) {
    out.reason = loaded.reason.empty() ? "empty image" : loaded.reason;
    return result;
  }

  ImageStepFile stepFile{facts, settings, ctx.overlays, ctx.font, {}};
  if (ctx.watermarkWaits) stepFile.beforeWatermark = awaitEarlier;
  SteppedImage stepped = RunImageSteps(std::move(image), ctx.imageSteps, stepFile);
  image = std::move(stepped.image);
  out.targetBitsPerPixel = facts.targetBitsPerPixel;
  out.finalWidth = facts.finalWidth;
  out.finalHeight = facts.finalHeight;

  if (ctx.nameWaits) awaitEarlier();
  const bool keepSubfolders = settings.Int(setting::kKeepSubfolders) == 1;
  std::string folder = ctx.besideInputs ? InputFileFolder(job.inputPath, ctx.workingFolder)
                                        : facts.currentOutputFolder;
  const bool addSubfolder = !ctx.besideInputs && keepSubfolders;
  out.outputPath = folder + (addSubfolder ? job.relativeSubfolder : "") +
                   ExpandFilenameMask(settings, facts);

  if (!image) {
    out.reason = stepped.reason;
    return result;
  }
  if (addSubfolder && ctx.createSubfolders &&
      !MakeSubfolders(folder, job.relativeSubfolder, out.reason)) {
    return result;
  }
  std::string error;
  const int threads = ctx.encoderThreads ? ctx.encoderThreads() : 1;
  result.output = WriteOutputFile(image.get(), facts.outputFormatId, out.outputPath,
                                  facts.saveFlags, threads, error);
  if (!result.output) out.reason = "cannot write " + out.outputPath + ": " + error;
  return result;
}

int32_t ConvertFiles(RunContext& ctx) {
  ProjectState& state = ctx.project.state;
  ConversionProgress& progress = ctx.progress;
  const bool debug = state.consoleRun == 1 && state.modeMarker == "DEBUG" && ctx.printLine;

  std::vector<FileJob> jobs;
  jobs.reserve(ctx.project.inputs.size());
  for (const auto& [path, entry] : ctx.project.inputs) {
    jobs.push_back({entry.shownPath.empty() ? path : entry.shownPath, entry.relativeSubfolder});
  }
  const size_t total = jobs.size();
  const size_t workers = std::clamp<size_t>(static_cast<size_t>(std::max(ctx.jobs, 1)), 1,
                                            std::max<size_t>(total, 1));

  // The run's fields as the driver left them; workers read this copy, never `state`.
  const ProjectState run = state;
  std::vector<std::optional<ConvertedFile>> files(total);
  std::map<std::string, std::string> writtenBy;  // output path -> input, this run
  RunTally tally;
  tally.total = static_cast<int32_t>(total);
  std::atomic<int64_t> lastFileTime{0};
  int32_t started = 0;  // under progress.lock

  // Puts file `index` in place and brings the run's records up to date.
  const auto settle = [&](size_t index) {
    std::optional<ConvertedFile>& file = files[index];
    if (!file) return;  // stopped before it began
    FileOutcome& out = file->outcome;
    if (file->output) {
      auto earlier = writtenBy.find(out.outputPath);
      std::string error;
      if (earlier != writtenBy.end()) {
        file->output.Abandon();
        out.reason = "same output name as " + earlier->second + ": " + out.outputPath;
      } else if (file->output.Commit(error)) {
        out.written = true;
        writtenBy.emplace(out.outputPath, out.inputPath);
      } else {
        out.reason = "cannot write " + out.outputPath + ": " + error;
      }
    }

    state.currentInputPath = out.inputPath;
    state.currentRelativeSubfolder = out.relativeSubfolder;
    state.currentOutputPath = out.outputPath;
    state.loadedBitsPerPixel = out.loadedBitsPerPixel;
    if (out.finalWidth != 0) {
      state.finalWidth = out.finalWidth;
      state.finalHeight = out.finalHeight;
      state.targetBitsPerPixel = out.targetBitsPerPixel;
    }
    if (debug) {
      ctx.printLine("Processing: " + out.inputPath);
      ctx.printLine("File Format: " + out.fileFormat);
    }
    if (out.written) {
      if (debug) ctx.printLine("[OK] Saving As: " + out.outputPath);
      ++tally.written;
      lastFileTime = std::max<int64_t>(out.milliseconds, 1000);
      state.randomValue = RandomProjectValue();
      ++state.fileCounter;
      ApplyFileDate(ctx.settings, out.inputPath, out.outputPath);
    } else {
      ++tally.failed;
      lastFileTime = 0;
      if (debug) ctx.printLine("[ERROR] Unable to convert the file!");
    }
    ++tally.settled;
    if (ctx.onSettled) ctx.onSettled(out, tally);
    file.reset();
  };
  RunOrder order(total, std::min(4 * workers, DescriptorWindow(DescriptorsLeft())), settle);

  // A big picture may take the cores no other picture is using.
  const int cores = OnlineProcessors(1024);
  std::atomic<int> inFlight{0};
  const auto encoderThreads = [&] { return std::max(1, cores - inFlight.load() + 1); };

  // What every file of the run reads; each file adds its own wait for the earlier ones.
  FileContext shared{ctx.settings, ctx.overlays, ctx.font, run, ctx.besideInputs,
                     ctx.workingFolder, ctx.createSubfolders, encoderThreads, {}};
  WaitsForEarlierFiles(shared);
  shared.imageSteps = ReadImageStepParams(ctx.settings, run);

  std::atomic<size_t> next{0};
  const auto work = [&] {
    while (progress.running.load() != 0) {
      const size_t index = next.fetch_add(1);
      if (index >= total) break;
      order.WaitToStart(index);
      bool begin = false;
      {
        std::unique_lock<std::mutex> guard(progress.lock);
        progress.changed.wait(guard, [&] { return !progress.paused || progress.running == 0; });
        if (progress.running.load() != 0) {
          begin = true;
          ++progress.converting;
          progress.filesStarted = ++started;
          progress.currentFile = jobs[index].inputPath;
          progress.lastFileTime = lastFileTime.load();
        }
      }
      if (begin) {
        FileContext fileCtx = shared;
        fileCtx.awaitEarlier = [&, index](ProjectState& facts) {
          order.WaitForEarlier(index);
          facts.fileCounter = state.fileCounter;
          facts.randomValue = state.randomValue;
        };
        const int64_t begun = MonotonicMillis();
        ++inFlight;
        ConvertedFile file = ConvertOneFile(jobs[index], fileCtx);
        --inFlight;
        file.outcome.milliseconds = MonotonicMillis() - begun;
        files[index] = std::move(file);
        {
          std::lock_guard<std::mutex> guard(progress.lock);
          --progress.converting;
        }
        progress.changed.notify_all();
      }
      order.Finish(index);
    }
  };

  std::vector<std::thread> helpers;
  for (size_t i = 1; i < workers; ++i) helpers.emplace_back(work);
  work();
  for (std::thread& helper : helpers) helper.join();

  std::lock_guard<std::mutex> guard(progress.lock);
  progress.filesConverted = tally.written;
  return 0;
}

}  // namespace rondix
