#include "cli/front_end.h"

#include <algorithm>
#include <random>

#include "cli/apply_option.h"
#include "cli/console_run.h"
#include "cli/exit_status.h"
#include "cli/help_text.h"
#include "cli/option_warnings.h"
#include "core/formats.h"
#include "core/product.h"
#include "core/text.h"
#include "run/run_plan.h"
#include "storage/string_table.h"

namespace rondix {
namespace {

// Any entry of the input list may stand in the help's examples.
std::string_view RandomInputFormat() {
  std::span<const std::string_view> formats = InputFormatList();
  std::random_device random;
  return formats[std::uniform_int_distribution<size_t>(0, formats.size() - 1)(random)];
}

FrontEndOutcome Finished(int status) { return {FrontEndNext::Exit, status, {}}; }

// Commands that only the first parameter can give.
constexpr std::string_view kFirstParameterCommands[] = {"-U", "-T", "-V",    "--VERSION",
                                                        "-H", "-?", "--HELP"};

bool IsFirstParameterCommand(const std::string& name) {
  return std::find(std::begin(kFirstParameterCommands), std::end(kFirstParameterCommands), name) !=
         std::end(kFirstParameterCommands);
}

// What a parameter that names no option gets on standard error; empty for a plain word.
std::string IgnoredParameterWarning(const std::string& parameter, const std::string& name) {
  if (name.empty() || name == kEndOfOptions || FindOption(name) != nullptr) return {};
  std::string_view typed = TrimBlanks(parameter);
  if (typed.starts_with("--")) typed = typed.substr(0, typed.find('='));
  if (IsFirstParameterCommand(name)) {
    return std::string(typed) + ": counts only as the first parameter, ignored";
  }
  return UnknownOptionWarning(typed, name);
}

// Options, strictly left to right; the first failure ends the loop. Returns it. Lines about
// options that were ignored or taken otherwise than written go to `warnings`, when given.
OptionResult ApplyOptions(Parameters params, OptionContext& options,
                          std::vector<std::string>* warnings = nullptr) {
  OptionResult result;
  for (int index = 0; index < static_cast<int>(params.size()) && result.error.empty();) {
    const std::string name = OptionName(params, index);
    const std::string ignored = IgnoredParameterWarning(params[static_cast<size_t>(index)], name);
    result = ApplyOption(options, name, index);
    if (warnings != nullptr) {
      for (const std::string& line : {ignored, result.warning}) {
        if (!line.empty()) warnings->push_back(line);
      }
    }
    index = result.nextIndex;
  }
  return result;
}

}  // namespace

std::vector<std::string> BannerLines() {
  return {TitleText(), ReplaceAll(kMakerNotice, "\u00A9", "(c)"), std::string(kMakerSite), " "};
}

FrontEndOutcome CommandLineFrontEnd(Parameters params, FrontEndContext& ctx) {
  if (params.empty()) return {FrontEndNext::Desktop, 0, {}};

  ResetProject(ctx.project);
  ResetSettings(ctx.settings, /*forCommandLine=*/true);
  const StringTable strings;
  const ConsoleIo& console = ctx.console;

  const std::string first = OptionName(params, 0);
  if (first == "-U") return {FrontEndNext::UninstallPrompt, 0, {}};
  if (first == "-T") {
    ctx.project.state.modeMarker =
        std::string("T");  // moved in: GCC 12 misreads a literal copy here
    return {FrontEndNext::ScreenshotMode, 0, OptionValue(params, 1)};
  }
  if (first == "-V" || first == "--VERSION") {
    console.setTitle(TitleText());
    console.printLine(VersionText(kVersionNumber));
    return Finished(kExitSuccess);
  }
  if (first == "-H" || first == "-?" || first == "--HELP") {
    console.setTitle(TitleText());
    for (const std::string& line : HelpLines(ctx.programName, RandomInputFormat())) {
      console.printLine(line);
    }
    return Finished(kExitSuccess);
  }

  FrontEndFlags flags;
  OptionContext options{params, ctx.settings, ctx.project.state, flags};
  std::vector<std::string> warnings;
  OptionResult failed = ApplyOptions(params, options, &warnings);
  if (console.printError) {
    for (const std::string& line : warnings) console.printError("rondix: " + line);
  }
  // Whether a file is up to date is known only from its name, which a counter or a random
  // value decides only as files are written.
  if (failed.error.empty() && (flags.update || flags.watch) &&
      NeedsEarlierFiles(ctx.settings.Text(setting::kFilenameMask))) {
    failed.error = std::string(flags.update ? kUpdateWithCountedName : kWatchWithCountedName);
  }
  if (failed.error.empty() && flags.watch && flags.shardCount > 1) {
    failed.error = std::string(kWatchWithShard);
  }

  if (!failed.error.empty()) {
    console.setTitle(TitleText());
    console.printLine("Error: " + failed.error);
    if (!failed.note.empty() && console.printError) console.printError("rondix: " + failed.note);
    if (flags.pause) console.waitForKey();
    return Finished(kExitOptionError);
  }

  if (ctx.project.state.consoleRun == 0) return {FrontEndNext::Desktop, 0, {}};

  // The report on standard output takes it alone: the usual lines go to standard error.
  ConsoleIo runConsole = console;
  if (flags.report == "-") runConsole.printLine = console.printError;

  console.setTitle(TitleText());
  if (!flags.quiet) {
    for (const std::string& line : BannerLines()) runConsole.printLine(line);
  }
  ConsoleRunContext run{ctx.settings, ctx.project, strings, runConsole, ctx.overlays};
  int status = RunCommandLineConversion(flags, run);
  if (flags.pause) {
    console.printLine("Press any key to exit.");
    console.waitForKey();
  }
  return Finished(status);
}

std::optional<std::vector<std::string>> DesktopStartInputs(Parameters params) {
  if (params.empty()) return std::vector<std::string>{};
  if (IsFirstParameterCommand(OptionName(params, 0))) return std::nullopt;
  // Scratch records: the options are looked at, not kept.
  SettingsStore settings;
  ResetSettings(settings, /*forCommandLine=*/true);
  Project project;
  ResetProject(project);
  FrontEndFlags flags;
  OptionContext options{params, settings, project.state, flags};
  if (!ApplyOptions(params, options).error.empty() || project.state.consoleRun != 0) {
    return std::nullopt;
  }
  return PlainWords(project.state);
}

std::vector<std::string> PlainWords(const ProjectState& state) {
  std::vector<std::string> words;
  for (const CommandLineInput& input : state.commandLineInputs) {
    if (!input.named) words.push_back(input.path);
  }
  return words;
}

}  // namespace rondix
