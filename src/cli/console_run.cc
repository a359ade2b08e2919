#include "cli/console_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "cli/debug_listing.h"
#include "cli/progress_line.h"
#include "core/input_gathering.h"
#include "core/formats.h"
#include "core/text.h"
#include "run/conversion_run.h"
#include "run/output_encoding.h"
#include "core/project.h"
#include "run/pipeline.h"
#include "run/run_checks.h"
#include "run/run_context.h"
#include "platform/clock.h"
#include "platform/pending_files.h"
#include "platform/stop_signals.h"
#include "platform/processors.h"

namespace rondix {
namespace {

std::string WorkingFolder() {
  std::vector<char> buffer(4096);
  if (getcwd(buffer.data(), buffer.size()) == nullptr) return {};
  std::string folder = buffer.data();
  if (!folder.ends_with('/')) folder += '/';
  return folder;
}

class RunPrinter {
 public:
  RunPrinter(const ConsoleRunContext& ctx, bool quiet, bool debug)
      : ctx_(ctx), quiet_(quiet), debug_(debug) {}

  void Line(const std::string& text) const { ctx_.console.printLine(text); }
  // Status lines are left out in quiet mode.
  void Status(const std::string& text) const {
    if (!quiet_) Line(text);
  }
  void Debug(const std::string& text) const {
    if (debug_) Line(text);
  }
  void Debug(std::span<const ListingLine> lines) const {
    if (!debug_) return;
    for (const ListingLine& line : lines) Line(FormatListingLine(line, ctx_.settings));
  }
  void Debug(const ListingLine& line) const { Debug(std::span(&line, 1)); }
  std::string Text(std::string_view group, std::string_view key) const {
    return std::string(ctx_.strings.GetText(group, key));
  }

 private:
  const ConsoleRunContext& ctx_;
  bool quiet_;
  bool debug_;
};

// Prints the error line and gives the status of a failed check.
int Fail(const RunPrinter& out, const std::string& line) {
  out.Line(line);
  return 1;
}

constexpr ListingLine kWidth{
    "Width: ", setting::kImageWidth, ListingValue::Size, {}, setting::kImageWidthUnit};
constexpr ListingLine kHeight{
    "Height: ", setting::kImageHeight, ListingValue::Size, {}, setting::kImageHeightUnit};
constexpr ListingLine kBrightness{"Brightness: ", setting::kImageBrightness};
constexpr ListingLine kContrast{"Contrast: ", setting::kImageContrast};
constexpr ListingLine kGamma{"Gamma: ", setting::kImageGamma, ListingValue::Gamma};
constexpr ListingLine kInvert{"Invert: ", setting::kImageInvert};
constexpr ListingLine kGreyscale{"Greyscale: ", setting::kDoImageGreyscale};
constexpr ListingLine kThreshold{"Image Threshold: ", setting::kImageThreshold};
constexpr ListingLine kDither{"Image Dithering Algorithm: ", setting::kImageDitherAlgorithm,
                              ListingValue::Keyword, Vocabulary::DitherAlgorithm};
constexpr ListingLine kFrame{"Frame: ", setting::kDoFrame, ListingValue::Keyword,
                             Vocabulary::FrameType};
constexpr ListingLine kWatermark{"Watermark: ", setting::kDoWatermark, ListingValue::Keyword,
                                 Vocabulary::WatermarkType};
constexpr ListingLine kFilenameMask{"Filename Mask: ", setting::kFilenameMask, ListingValue::Text};
constexpr ListingLine kFileTimestamp{"File Timestamp: ", setting::kFileTimestamp,
                                     ListingValue::Keyword, Vocabulary::FileTimestamp};
constexpr ListingLine kCustomTimestamp{"Custom Timestamp: ", setting::kCustomTimestamp};
constexpr ListingLine kKeepSubfolders{"Keep Subfolders: ", setting::kKeepSubfolders};

bool OutsidePercentRange(int32_t value) { return value < -100 || value > 100; }

// Checks and lists the output format; empty when it passes, else the error line.
std::string CheckOutputFormat(const std::string& format, const SettingsStore& settings,
                              const RunPrinter& out) {
  const SettingName depth = BitDepthKey(format);
  const FormatListing* listing = FindFormatListing(format);
  if (!depth.empty()) {
    out.Debug(std::string(depth.key()) + ": " + std::to_string(settings.Int(depth)));
  }
  if (listing != nullptr) out.Debug(listing->lines);
  if (!IsAllowedBitDepth(format, settings.Int(depth))) {
    return "Error: Invalid " + AsciiLower(format) + "-bpp value";
  }
  if (listing != nullptr && !listing->quality.empty()) {
    int32_t quality = settings.Int(listing->quality);
    if (quality < 1 || quality > 100) return std::string(listing->qualityError);
  }
  return {};
}

}  // namespace

std::string ResolveOutputFolder(std::string folder, const std::string& workingFolder) {
  if (!folder.starts_with('/')) {
    if (folder.starts_with("./")) folder.erase(0, 2);
    folder = workingFolder + folder;
  }
  if (!folder.ends_with('/')) folder += '/';
  return folder;
}

int RunCommandLineConversion(const FrontEndFlags& flags, ConsoleRunContext& ctx) {
  SettingsStore& settings = ctx.settings;
  ProjectState& state = ctx.project.state;
  const RunPrinter out(ctx, flags.quiet, state.modeMarker == "DEBUG");
  const auto note = [&](const std::string& text) {
    if (ctx.console.printError) ctx.console.printError("rondix: " + text);
  };
  const std::string workingFolder = WorkingFolder();

  out.Status(out.Text("General", "Preparing"));

  // Inputs: every path after "-i" must name something; plain words count when they do.
  // Everything is gathered now, so a folder without a TGA file fails like a missing file.
  InputGatherer gatherer(ctx.project, GatherOptions{.followLinks = flags.followLinks});
  std::string firstInput;
  bool firstIsFolder = false;
  for (const CommandLineInput& input : state.commandLineInputs) {
    const std::string& path = input.path;
    const bool folder = IsFolder(path);
    if (!input.named && !folder && access(path.c_str(), F_OK) != 0) {
      note(path + ": ignored: no such file or folder");
      continue;
    }
    out.Debug("Input: " + path);
    if (firstInput.empty()) {
      firstInput = path;
      firstIsFolder = folder;
      state.currentInputPath = path;
    }
    if (input.named && !folder && (FileExtension(path).empty() || !IsNonEmptyFile(path))) {
      note(path + (access(path.c_str(), F_OK) != 0 ? ": no such file" : ": not a TGA file"));
      return Fail(out, "Error: Invalid input file");
    }
    const int32_t foundBefore = gatherer.found();
    gatherer.Add(path);
    if (input.named && folder && gatherer.found() == foundBefore) {
      note(path + ": no TGA file in this folder");
      return Fail(out, "Error: Invalid input file");
    }
  }
  for (const std::string& text : gatherer.notes()) note(text);

  // Output folder: without "-o" each file goes beside its own input.
  std::string& folder = state.currentOutputFolder;
  const bool besideInputs = folder.empty();
  if (besideInputs) {
    folder = firstIsFolder ? ResolveOutputFolder(firstInput, workingFolder)
                           : InputFileFolder(firstInput, workingFolder);
  }
  out.Debug("Output: " + folder);
  if (folder.starts_with("..")) return Fail(out, "Error: Incorrect output folder");
  folder = ResolveOutputFolder(folder, workingFolder);
  if (!IsFolder(folder)) return Fail(out, "Error: Invalid output folder");

  // Formats.
  if (state.inputFormat.empty()) state.inputFormat = std::string(InputFormatList().front());
  if (state.outputExtension.empty()) state.outputExtension = std::string(OutputFormatList().front());
  const std::string format = state.outputExtension;
  out.Debug("Conversion: " + format);
  if (!IsOutputFormat(format)) return Fail(out, "Error: Invalid conversion type");
  out.Debug(InputFamilyListing(state.inputFormat));
  if (std::string error = CheckOutputFormat(format, settings, out); !error.empty()) {
    return Fail(out, error);
  }

  if (settings.Int(setting::kDoImageRotation) == 1) out.Debug(RotationListing());

  if (settings.Int(setting::kDoImageResize) == 1) {
    const RunProblem resize = CheckResize(settings);
    out.Debug(kWidth);
    if (resize == RunProblem::InvalidWidth) return Fail(out, "Error: Invalid width value");
    out.Debug(kHeight);
    if (resize == RunProblem::InvalidHeight) return Fail(out, "Error: Invalid height value");
    out.Debug(ResizeDetailsListing());
  }

  out.Debug(FlipListing());

  if (settings.Int(setting::kDoImageColorCorrection) == 1) {
    out.Debug(kBrightness);
    if (OutsidePercentRange(settings.Int(setting::kImageBrightness))) {
      return Fail(out, "Error: Invalid brightness value");
    }
    out.Debug(kContrast);
    if (OutsidePercentRange(settings.Int(setting::kImageContrast))) {
      return Fail(out, "Error: Invalid contrast value");
    }
    out.Debug(kGamma);
    // Written so that NaN fails too: it would poison every value of the gamma curve.
    float gamma = settings.Float(setting::kImageGamma);
    if (!(gamma >= 0.01f && gamma <= 9.99f)) return Fail(out, "Error: Invalid gamma value");
    out.Debug(kInvert);
  }

  out.Debug(kGreyscale);
  if (settings.Int(setting::kDoImageThreshold) == 1) out.Debug(kThreshold);
  if (settings.Int(setting::kDoImageDither) == 1) out.Debug(kDither);

  out.Debug(kFrame);
  if (settings.Int(setting::kDoFrame) == 1) out.Debug(FrameDetailsListing());

  out.Debug(kWatermark);
  const int32_t watermark = settings.Int(setting::kDoWatermark);
  if (watermark == 1) out.Debug(TextWatermarkListing());
  if (watermark == 2) out.Debug(ImageWatermarkListing());
  // The drawing steps are loaded only for a run that draws.
  const OverlaySteps* overlays =
      NeedsOverlaySteps(settings) && ctx.overlays ? ctx.overlays() : nullptr;
  // A text watermark's font is loaded once here and shared read-only with the workers.
  WatermarkFontHandle font = NoWatermarkFont();
  switch (PrepareWatermark(settings, overlays, font)) {
    case RunProblem::InvalidFont: return Fail(out, "Error: Invalid watermark font");
    case RunProblem::EmptyWatermarkImage:
    case RunProblem::InvalidWatermarkImage: return Fail(out, "Error: Invalid watermark image");
    default: break;
  }

  out.Debug(kFilenameMask);
  out.Debug(kFileTimestamp);
  if (settings.Int(setting::kFileTimestamp) == 2) out.Debug(kCustomTimestamp);
  out.Debug(kKeepSubfolders);

  PrepareOutputFormat(format, settings, state);

  out.Status(out.Text("General", "Importing"));
  const auto total = static_cast<int32_t>(ctx.project.inputs.size());
  out.Status(Substitute(out.Text("Msg", "Import complete"), std::to_string(total), {}, {}, {}));
  if (total == 0) {
    out.Line(out.Text("Msg", "Conversion is not complete"));
    out.Line(out.Text("Msg", "Empty input files"));
    return 1;
  }

  out.Status(out.Text("General", "Converting"));
  ProgressLine progressLine(ctx.console.showStatus, MonotonicMillis);
  ConversionProgress progress;
  RunContext run{settings, ctx.project, progress, font.get(), [&](const std::string& line) {
                   progressLine.Clear();
                   ctx.console.printLine(line);
                 }};
  run.jobs = flags.jobs > 0 ? flags.jobs : OnlineProcessors(kMaxJobs);
  run.besideInputs = besideInputs;
  run.workingFolder = workingFolder;
  run.createSubfolders = true;
  run.overlays = overlays;
  const bool showProgress = !flags.quiet && total > 1;
  run.onSettled = [&](const FileOutcome& file, const RunTally& tally) {
    if (!file.written) {
      progressLine.Clear();
      note(file.inputPath + ": " + file.reason);
    }
    if (showProgress) progressLine.Update(tally);
  };
  int32_t converted = 0;
  {
    // A stop signal abandons the file being written (the older output stays as it was; files
    // already in place stay too) and ends the run at once.
    const StopSignals stop([&](int signal) {
      AbandonPendingFiles();
      progressLine.Clear();
      out.Line(out.Text("Msg", "Conversion is not complete"));
      std::_Exit(128 + signal);
    });
    converted = RunConversion(run);
  }
  progressLine.Clear();

  if (converted != 0) {
    out.Status(out.Text("Msg", "Conversion complete"));
    out.Status(Substitute(out.Text("Msg", "Files converted"), std::to_string(converted),
                          std::to_string(total), {}, {}));
  } else {
    out.Line(out.Text("Msg", "Conversion is not complete"));
  }
  return converted == total ? 0 : 1;
}

}  // namespace rondix
