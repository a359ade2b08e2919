#include "cli/console_run.h"

#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "cli/debug_listing.h"
#include "cli/progress_line.h"
#include "core/formats.h"
#include "core/project.h"
#include "core/text.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/file_kind.h"
#include "platform/pending_files.h"
#include "platform/processors.h"
#include "platform/stop_signals.h"
#include "run/conversion_run.h"
#include "run/input_selection.h"
#include "run/output_encoding.h"
#include "run/pipeline.h"
#include "run/run_checks.h"
#include "run/run_context.h"
#include "run/run_report.h"
#include "run/settler.h"
#include "watch/watch_session.h"

namespace rondix {
namespace {

// Failures said again at the end of a run.
constexpr size_t kFailuresRepeated = 5;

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

constexpr ListingLine kWidth = ListingOf(setting::kImageWidth);
constexpr ListingLine kHeight = ListingOf(setting::kImageHeight);
constexpr ListingLine kBrightness = ListingOf(setting::kImageBrightness);
constexpr ListingLine kContrast = ListingOf(setting::kImageContrast);
constexpr ListingLine kGamma = ListingOf(setting::kImageGamma);
constexpr ListingLine kInvert = ListingOf(setting::kImageInvert);
constexpr ListingLine kGreyscale = ListingOf(setting::kDoImageGreyscale);
constexpr ListingLine kThreshold = ListingOf(setting::kImageThreshold);
constexpr ListingLine kDither = ListingOf(setting::kImageDitherAlgorithm);
// No option sets these two alone.
constexpr ListingLine kFrame{"Frame: ", setting::kDoFrame, ListingValue::Keyword,
                             Vocabulary::FrameType};
constexpr ListingLine kWatermark{"Watermark: ", setting::kDoWatermark, ListingValue::Keyword,
                                 Vocabulary::WatermarkType};
constexpr ListingLine kFilenameMask = ListingOf(setting::kFilenameMask);
constexpr ListingLine kFileTimestamp = ListingOf(setting::kFileTimestamp);
constexpr ListingLine kCustomTimestamp = ListingOf(setting::kCustomTimestamp);
constexpr ListingLine kKeepSubfolders = ListingOf(setting::kKeepSubfolders);

// What each failed check prints: the error line on standard output, quiet or not, and for
// an input the reason after its path on standard error. Depth and quality lines name the
// format and are made where they are printed.
struct ProblemWords {
  RunProblem problem;
  std::string_view line;
  std::string_view note = {};
};

constexpr ProblemWords kProblemWords[] = {
    {RunProblem::MissingInputFile, "Error: Invalid input file", ": no such file"},
    {RunProblem::InputPathTooLong, "Error: Invalid input file", ": path too long for the system"},
    {RunProblem::NotAnInputFile, "Error: Invalid input file", ": not a TGA file"},
    {RunProblem::EmptyInputFolder, "Error: Invalid input file", ": no TGA file in this folder"},
    {RunProblem::BadInputList, "Error: Invalid input file"},
    {RunProblem::OutputFolderAbove, "Error: Incorrect output folder"},
    {RunProblem::InvalidOutputFolder, "Error: Invalid output folder"},
    {RunProblem::InvalidConversionType, "Error: Invalid conversion type"},
    {RunProblem::InvalidWidth, "Error: Invalid width value"},
    {RunProblem::InvalidHeight, "Error: Invalid height value"},
    {RunProblem::InvalidBrightness, "Error: Invalid brightness value"},
    {RunProblem::InvalidContrast, "Error: Invalid contrast value"},
    {RunProblem::InvalidGamma, "Error: Invalid gamma value"},
    {RunProblem::InvalidFont, "Error: Invalid watermark font"},
    {RunProblem::EmptyWatermarkImage, "Error: Invalid watermark image"},
    {RunProblem::InvalidWatermarkImage, "Error: Invalid watermark image"},
};

const ProblemWords* WordsFor(RunProblem problem) {
  for (const ProblemWords& words : kProblemWords) {
    if (words.problem == problem) return &words;
  }
  return nullptr;
}

// One console conversion: the checks in their order with the debug listing between them,
// then the run and its outcome. A failed check prints its line and ends the conversion.
class ConsoleConversion {
 public:
  ConsoleConversion(const FrontEndFlags& flags, ConsoleRunContext& ctx)
      : flags_(flags),
        ctx_(ctx),
        settings_(ctx.settings),
        state_(ctx.project.state),
        out_(ctx, flags.quiet, ctx.project.state.modeMarker == "DEBUG"),
        workingFolder_(WorkingFolder()) {}

  int Run() {
    out_.Status(out_.Text("General", "Preparing"));
    using Check = RunProblem (ConsoleConversion::*)();
    for (const Check check :
         {&ConsoleConversion::GatherInputs, &ConsoleConversion::ChooseOutputFolder,
          &ConsoleConversion::CheckFormats, &ConsoleConversion::CheckImageSteps,
          &ConsoleConversion::PrepareDrawing}) {
      if (const RunProblem problem = (this->*check)(); problem != RunProblem::None) {
        return Fail(problem);
      }
    }
    ListNaming();
    return flags_.watch ? Watch() : Convert();
  }

 private:
  void Note(const std::string& text) const {
    if (ctx_.console.printError) ctx_.console.printError("rondix: " + text);
  }

  void Refused(const std::string& where, RunProblem problem) const {
    Note(where + std::string(WordsFor(problem)->note));
  }

  // Prints the error line and gives the status of a failed check.
  int Fail(RunProblem problem) const {
    const std::string& format = state_.outputExtension;
    if (problem == RunProblem::InvalidBitDepth) {
      out_.Line("Error: Invalid " + AsciiLower(format) + "-bpp value");
    } else if (problem == RunProblem::InvalidQuality) {
      out_.Line(std::string(FindFormatListing(format)->qualityError));
    } else if (const ProblemWords* words = WordsFor(problem)) {
      out_.Line(std::string(words->line));
    }
    return 1;
  }

  // The files of the run (run/input_selection.h); this prints what it says as it goes.
  RunProblem GatherInputs() {
    const InputSelectionOptions options{.filesFrom = flags_.filesFrom,
                                        .nullSeparated = flags_.nullSeparated,
                                        .followLinks = flags_.followLinks,
                                        .shardIndex = flags_.shardIndex,
                                        .shardCount = flags_.shardCount,
                                        .emptyFolders = flags_.watch};
    const InputSelectionNotes notes{
        .input = [this](const std::string& path) { out_.Debug("Input: " + path); },
        .note = [this](const std::string& text) { Note(text); },
        .refused = [this](const std::string& where,
                          RunProblem problem) { Refused(where, problem); },
    };
    inputs_ = SelectInputs(options, ctx_.project, notes);
    return inputs_.problem;
  }

  // Output folder: without "-o" each file goes beside its own input.
  RunProblem ChooseOutputFolder() {
    std::string& folder = state_.currentOutputFolder;
    besideInputs_ = folder.empty();
    if (besideInputs_) {
      folder = inputs_.firstIsFolder ? ResolveOutputFolder(inputs_.firstInput, workingFolder_)
                                     : InputFileFolder(inputs_.firstInput, workingFolder_);
    }
    out_.Debug("Output: " + folder);
    if (const RunProblem problem = CheckOutputFolderNotAbove(folder); problem != RunProblem::None) {
      return problem;
    }
    const std::string given = folder;
    folder = ResolveOutputFolder(folder, workingFolder_);
    const RunProblem problem = CheckOutputFolderExists(folder);
    if (problem != RunProblem::None) Note(given + ": " + NotAFolderReason(folder));
    return problem;
  }

  RunProblem CheckFormats() {
    if (state_.inputFormat.empty()) state_.inputFormat = std::string(InputFormatList().front());
    if (state_.outputExtension.empty()) {
      state_.outputExtension = std::string(OutputFormatList().front());
    }
    const std::string& format = state_.outputExtension;
    out_.Debug("Conversion: " + format);
    if (const RunProblem problem = CheckConversionType(format); problem != RunProblem::None) {
      return problem;
    }
    out_.Debug(InputFamilyListing(state_.inputFormat));
    const SettingName depth = BitDepthKey(format);
    const FormatListing* listing = FindFormatListing(format);
    if (!depth.empty()) {
      out_.Debug(std::string(depth.key()) + ": " + std::to_string(settings_.Int(depth)));
    }
    if (listing != nullptr) out_.Debug(listing->lines);
    const SettingName quality = listing != nullptr ? listing->quality : SettingName{};
    return CheckOutputSettings(format, settings_, quality);
  }

  // The listing of the pixel steps, with the checks of resizing and colour correction.
  RunProblem CheckImageSteps() {
    if (settings_.Int(setting::kDoImageRotation) == 1) out_.Debug(RotationListing());

    if (settings_.Int(setting::kDoImageResize) == 1) {
      const RunProblem resize = CheckResize(settings_);
      out_.Debug(kWidth);
      if (resize == RunProblem::InvalidWidth) return resize;
      out_.Debug(kHeight);
      if (resize == RunProblem::InvalidHeight) return resize;
      out_.Debug(ResizeDetailsListing());
    }

    out_.Debug(FlipListing());

    if (settings_.Int(setting::kDoImageColorCorrection) == 1) {
      const RunProblem colour = CheckColorCorrection(settings_);
      out_.Debug(kBrightness);
      if (colour == RunProblem::InvalidBrightness) return colour;
      out_.Debug(kContrast);
      if (colour == RunProblem::InvalidContrast) return colour;
      out_.Debug(kGamma);
      if (colour == RunProblem::InvalidGamma) return colour;
      out_.Debug(kInvert);
    }

    out_.Debug(kGreyscale);
    if (settings_.Int(setting::kDoImageThreshold) == 1) out_.Debug(kThreshold);
    if (settings_.Int(setting::kDoImageDither) == 1) out_.Debug(kDither);
    return RunProblem::None;
  }

  // The listing of frame and watermark; the drawing steps are loaded only for a run that
  // draws, and a text watermark's font once here, shared read-only with the workers.
  RunProblem PrepareDrawing() {
    out_.Debug(kFrame);
    if (settings_.Int(setting::kDoFrame) == 1) out_.Debug(FrameDetailsListing());

    out_.Debug(kWatermark);
    const int32_t watermark = settings_.Int(setting::kDoWatermark);
    if (watermark == 1) out_.Debug(TextWatermarkListing());
    if (watermark == 2) out_.Debug(ImageWatermarkListing());
    overlays_ = NeedsOverlaySteps(settings_) && ctx_.overlays ? ctx_.overlays() : nullptr;
    return PrepareWatermark(settings_, overlays_, font_);
  }

  void ListNaming() const {
    out_.Debug(kFilenameMask);
    out_.Debug(kFileTimestamp);
    if (settings_.Int(setting::kFileTimestamp) == 2) out_.Debug(kCustomTimestamp);
    out_.Debug(kKeepSubfolders);
  }

  int Convert() {
    out_.Status(out_.Text("General", "Importing"));
    const auto total = static_cast<int32_t>(ctx_.project.inputs.size());
    out_.Status(Substitute(out_.Text("Msg", "Import complete"), std::to_string(total), {}, {}, {}));
    if (!inputs_.emptyShare && CheckInputFiles(ctx_.project.inputs) != RunProblem::None) {
      out_.Line(out_.Text("Msg", "Conversion is not complete"));
      out_.Line(out_.Text("Msg", "Empty input files"));
      return 1;
    }

    out_.Status(out_.Text("General", "Converting"));
    ProgressLine progressLine(ctx_.console.showStatus, MonotonicMillis);
    ConversionProgress progress;
    RunContext run{settings_, ctx_.project, progress, font_.get(), [&](const std::string& line) {
                     progressLine.Clear();
                     ctx_.console.printLine(line);
                   }};
    ChooseRun(run.choices);
    run.choices.skipUpToDate = flags_.update;
    run.overlays = overlays_;
    std::mutex publishing;
    run.publishing = &publishing;
    const bool showProgress = !flags_.quiet && total > 1;
    std::vector<std::string> firstFailures;
    RunReport record(ctx_.project.inputs, flags_.dryRun);
    if (!OpenReport(record)) return 1;
    run.onSettled = [&](const FileOutcome& file, const RunTally& tally) {
      record.File(file, tally);
      SayOutcome(file, progressLine, firstFailures);
      if (showProgress) progressLine.Update(tally);
    };
    RunTally tally;
    {
      // A stop signal abandons the file being written (the older output stays as it was;
      // files already in place stay too) and ends the run at once.
      const StopSignals stop([&](int signal) {
        // Held until the end: no file goes in place any more, and each that did is recorded.
        publishing.lock();
        // The report ends before the abandoning, which would take its file too.
        if (!record.Stop()) Note(ReportName() + ": " + std::strerror(record.error()));
        AbandonPendingFiles();
        progressLine.Clear();
        out_.Line(out_.Text("Msg", "Conversion is not complete"));
        std::_Exit(128 + signal);
      });
      tally = RunConversion(run);
    }
    progressLine.Clear();
    return Outcome(record, tally, firstFailures);
  }

  // The end of a run or a watch: its report's totals, its failures again, its last lines.
  // With `leftFilesFail` false, files a stop came before (recorded as skipped) do not fail
  // the end: a watch leaves them to the first pass of its next start, so a service stopped
  // during a save ends cleanly. A failed file fails either.
  int Outcome(RunReport& record, const RunTally& tally,
              const std::vector<std::string>& firstFailures, bool leftFilesFail = true) const {
    // A report asked for and not written fails the run: a job must not look done without
    // its record.
    const bool recorded = record.End(tally);
    if (!recorded) Note(ReportName() + ": " + std::strerror(record.error()));
    RepeatFailures(tally, firstFailures);
    int status = PrintOutcome(tally);
    if (!leftFilesFail && tally.failed == 0) status = 0;
    return recorded || status != 0 ? status : 1;
  }

  // Stays and converts each file as it is saved, until a signal ends the watch.
  int Watch() {
    ProgressLine noProgress(nullptr, MonotonicMillis);
    ConversionProgress progress;
    RunContext run{settings_, ctx_.project, progress, font_.get(),
                   [&](const std::string& line) { ctx_.console.printLine(line); }};
    ChooseRun(run.choices);
    run.overlays = overlays_;
    std::mutex publishing;
    run.publishing = &publishing;
    std::vector<std::string> firstFailures;
    // The record of a watch has no end to wait for: it is written as files are settled.
    RunReport record({}, flags_.dryRun);
    if (!OpenReport(record, /*inPlace=*/true)) return 1;
    RunTally tally;  // of the whole watch
    run.onSettled = [&](const FileOutcome& file, const RunTally&) {
      CountOutcome(tally, file);
      record.File(file, tally);
      if (file.written)
        out_.Status("Converted: " + file.facts.inputPath + " -> " + file.facts.outputPath);
      SayOutcome(file, noProgress, firstFailures);
    };
    const WatchOptions options{.quietMillis = flags_.watchDelayMs,
                               .pollMillis = int64_t{1000} * flags_.watchPollSeconds,
                               .followLinks = flags_.followLinks};
    const WatchHooks hooks{
        .note = [this](const std::string& text) { Note(text); },
        .ready =
            [this](size_t folders) {
              out_.Status("Watching " + std::to_string(folders) +
                          (folders == 1 ? " folder" : " folders") +
                          " (SIGINT or SIGTERM ends, SIGHUP looks at every file again)");
            },
        .rescanning = [this] { out_.Status("Looking at every file again"); },
    };
    if (!RunWatch(run, options, hooks).started) {
      out_.Line("Error: Cannot watch the input folders");
      return 1;
    }
    return Outcome(record, tally, firstFailures, /*leftFilesFail=*/false);
  }

  void ChooseRun(RunChoices& choices) const {
    choices.jobs = flags_.jobs > 0 ? flags_.jobs : OnlineProcessors(kMaxJobs);
    choices.besideInputs = besideInputs_;
    choices.workingFolder = workingFolder_;
    choices.createSubfolders = true;
    choices.dryRun = flags_.dryRun;
  }

  // False, with the error line printed, when the report file cannot be written.
  bool OpenReport(RunReport& record, bool inPlace = false) const {
    if (flags_.report == "-") {
      record.Open(stdout, inPlace);
      return true;
    }
    if (flags_.report.empty()) return true;
    if (inPlace ? record.OpenInPlace(flags_.report) : record.Open(flags_.report)) return true;
    Note(flags_.report + ": " + WriteFailureReason(flags_.report, record.error()));
    out_.Line("Error: Invalid report file");
    return false;
  }

  // What a settled file says: a dry run's output, a failure's reason on standard error.
  void SayOutcome(const FileOutcome& file, ProgressLine& progressLine,
                  std::vector<std::string>& firstFailures) const {
    // Without -d, where the settler says it, a dry run names each output it would write.
    if (file.wouldWrite && state_.modeMarker != "DEBUG") {
      progressLine.Clear();
      out_.Status(std::string(kWouldSaveAs) + file.facts.outputPath);
    }
    if (!file.written && !file.upToDate && !file.wouldWrite && !file.skipped) {
      progressLine.Clear();
      Note(file.facts.inputPath + ": " + file.reason);
      if (firstFailures.size() < kFailuresRepeated) {
        firstFailures.push_back(file.facts.inputPath + ": " + file.reason);
      }
    }
  }

  std::string ReportName() const {
    return flags_.report == "-" ? std::string("standard output") : flags_.report;
  }

  // Past a long run's lines, the failures are said again at its end.
  void RepeatFailures(const RunTally& tally, const std::vector<std::string>& first) const {
    if (tally.failed == 0 || tally.total < 2) return;
    Note(std::to_string(tally.failed) + (tally.failed == 1 ? " file failed" : " files failed"));
    for (const std::string& line : first) Note(line);
    if (tally.failed > static_cast<int32_t>(first.size())) {
      Note("... and " + std::to_string(tally.failed - static_cast<int32_t>(first.size())) +
           " more above");
    }
  }

  int PrintOutcome(const RunTally& tally) const {
    const int32_t done = tally.written + tally.wouldWrite + tally.upToDate;
    // An empty share is complete: "Files converted: 0 of 0".
    const bool complete = done != 0 || tally.total == 0;
    if (flags_.dryRun && complete) {
      out_.Status("Dry run complete: nothing was written");
      out_.Status("Files to convert: " + std::to_string(tally.wouldWrite) + " of " +
                  std::to_string(tally.total));
      if (flags_.update) out_.Status("Files up to date: " + std::to_string(tally.upToDate));
    } else if (tally.written != 0 || tally.upToDate != 0 || tally.total == 0) {
      out_.Status(out_.Text("Msg", "Conversion complete"));
      out_.Status(Substitute(out_.Text("Msg", "Files converted"), std::to_string(tally.written),
                             std::to_string(tally.total), {}, {}));
      if (flags_.update) out_.Status("Files up to date: " + std::to_string(tally.upToDate));
    } else {
      out_.Line(out_.Text("Msg", "Conversion is not complete"));
    }
    return done == tally.total ? 0 : 1;
  }

  const FrontEndFlags& flags_;
  ConsoleRunContext& ctx_;
  SettingsStore& settings_;
  ProjectState& state_;
  const RunPrinter out_;
  const std::string workingFolder_;
  SelectedInputs inputs_;
  bool besideInputs_ = false;
  const OverlaySteps* overlays_ = nullptr;
  WatermarkFontHandle font_ = NoWatermarkFont();
};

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
  return ConsoleConversion(flags, ctx).Run();
}

}  // namespace rondix
