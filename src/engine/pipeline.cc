#include "engine/pipeline.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <vector>

#include "core/project.h"
#include "engine/color_adjust.h"
#include "engine/file_type.h"
#include "engine/filename_mask.h"
#include "engine/flip.h"
#include "engine/frame.h"
#include "engine/output_encoding.h"
#include "engine/resize.h"
#include "engine/rotation.h"
#include "engine/tga_load.h"
#include "engine/watermark.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/file_time.h"

namespace rondix {
namespace {

int Width(FIBITMAP* image) { return image ? static_cast<int>(FreeImage_GetWidth(image)) : 0; }
int Height(FIBITMAP* image) { return image ? static_cast<int>(FreeImage_GetHeight(image)) : 0; }

// FreeImage I/O on a stdio stream, so the encoder writes into the file we created.
unsigned ReadProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
  return static_cast<unsigned>(std::fread(buffer, size, count, static_cast<FILE*>(handle)));
}
unsigned WriteProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
  return static_cast<unsigned>(std::fwrite(buffer, size, count, static_cast<FILE*>(handle)));
}
int SeekProc(fi_handle handle, long offset, int origin) {
  return std::fseek(static_cast<FILE*>(handle), offset, origin);
}
long TellProc(fi_handle handle) { return std::ftell(static_cast<FILE*>(handle)); }

}  // namespace

bool SaveImageReplacing(FIBITMAP* image, int32_t format, const std::string& path, int32_t flags) {
  if (image == nullptr) return false;
  // Written where no reader sees it and put in place whole, so an older file survives any
  // failure or interruption (platform/atomic_file.h).
  FileReplacement out(path);
  std::FILE* file = out.Stream();
  if (file == nullptr) return false;
  FreeImageIO io{ReadProc, WriteProc, SeekProc, TellProc};
  const bool ok = FreeImage_SaveToHandle(static_cast<FREE_IMAGE_FORMAT>(format), image, &io,
                                         static_cast<fi_handle>(file), flags) != FALSE;
  return ok && out.Commit();
}

bool ApplyFileDate(const SettingsStore& settings, const std::string& inputPath,
                   const std::string& outputPath) {
  switch (settings.Int("Advanced", "File Timestamp")) {
    case 1:  // ORIGINAL
      return CopyFileModifiedTime(inputPath, outputPath);
    case 2:  // CUSTOM
      return SetFileModifiedTime(outputPath, settings.Int("Advanced", "Custom Timestamp"));
    default:  // CURRENT: the time of writing
      return true;
  }
}

std::string OutputPath(const RunContext& ctx) {
  const ProjectState& state = ctx.project.state;
  std::string folder = state.currentOutputFolder;
  if (ctx.settings.Int("Advanced", "Keep Subfolders") == 1) {
    folder += state.currentRelativeSubfolder;
  }
  return folder + ExpandFilenameMask(ctx.settings, state);
}

bool ConvertOneFile(RunContext& ctx) {
  const SettingsStore& settings = ctx.settings;
  ProjectState& state = ctx.project.state;

  FIBITMAP* image = LoadTarga(state.currentInputPath);
  int width = Width(image);
  int height = Height(image);
  state.loadedBitsPerPixel = image ? static_cast<int32_t>(FreeImage_GetBPP(image)) : 0;
  if (width == 0 || height == 0) {
    if (image) FreeImage_Unload(image);
    return false;
  }

  image = ApplyRotation(image, settings);
  width = Width(image);
  height = Height(image);
  image = ApplyResize(image, width, height, settings);
  width = Width(image);
  height = Height(image);

  if (image) ApplyFlip(image, settings);
  image = ApplyColorCorrection(image, settings);
  image = ApplyGreyscale(image, settings);
  image = ApplyThreshold(image, settings);
  image = ApplyDither(image, settings);

  // Frame and watermark are laid out on the size after resizing.
  image = DrawFrame(image, width, height, settings);
  image = DrawWatermark(image, width, height, ctx);
  image = ConvertForOutput(image, state);

  state.finalWidth = width;
  state.finalHeight = height;
  state.currentOutputPath = OutputPath(ctx);

  bool written = false;
  if (image) {
    written =
        SaveImageReplacing(image, state.outputFormatId, state.currentOutputPath, state.saveFlags);
    FreeImage_Unload(image);
  }
  return written;
}

int32_t ConvertFiles(RunContext& ctx) {
  ProjectState& state = ctx.project.state;
  ConversionProgress& progress = ctx.progress;
  const bool debug = state.consoleRun == 1 && state.modeMarker == "DEBUG" && ctx.printLine;

  int32_t filesStarted = 0;
  int32_t filesConverted = 0;
  int64_t lastFileTime = 0;
  for (auto entry = ctx.project.inputs.begin();
       progress.running.load() != 0 && entry != ctx.project.inputs.end(); ++entry) {
    ++filesStarted;
    state.currentInputPath = entry->first;
    state.currentRelativeSubfolder = entry->second.relativeSubfolder;
    {
      std::lock_guard<std::mutex> guard(progress.lock);
      progress.filesStarted = filesStarted;
      progress.currentFile = state.currentInputPath;
      progress.lastFileTime = lastFileTime;
    }
    if (debug) {
      ctx.printLine("Processing: " + state.currentInputPath);
      ctx.printLine("File Format: " + IdentifyFileType(state.currentInputPath));
    }

    const int64_t started = MonotonicMillis();
    if (ConvertOneFile(ctx)) {
      if (debug) ctx.printLine("[OK] Saving As: " + state.currentOutputPath);
      ++filesConverted;
      lastFileTime = std::max<int64_t>(MonotonicMillis() - started, 1000);
      state.randomValue = RandomProjectValue();
      ++state.fileCounter;
      ApplyFileDate(ctx.settings, state.currentInputPath, state.currentOutputPath);
    } else {
      lastFileTime = 0;
      if (debug) ctx.printLine("[ERROR] Unable to convert the file!");
    }
  }

  std::lock_guard<std::mutex> guard(progress.lock);
  progress.filesConverted = filesConverted;
  return 0;
}

}  // namespace rondix
