// The console conversion: checks what the run needs (printing the debug listing in debug
// mode), gathers the files and folders named on the command line, converts them on several
// workers, and prints the outcome. Every failed check prints one error line, quiet or not,
// and ends the run.
#pragma once
#include "cli/apply_option.h"
#include "cli/console_io.h"
#include "core/project.h"
#include "core/settings.h"
#include "run/overlay_steps.h"
#include "storage/string_table.h"

namespace rondix {

struct ConsoleRunContext {
  SettingsStore& settings;
  Project& project;
  const StringTable& strings;
  const ConsoleIo& console;
  OverlayLoader overlays = {};  // asked only when a frame or a watermark is on
};

// Returns the exit status: 0 when every file was written, 1 when a check failed, no file
// could be imported or a file was not converted. Why a file failed, and what was left out
// of the inputs, goes to standard error as "rondix: PATH: reason".
int RunCommandLineConversion(const FrontEndFlags& flags, ConsoleRunContext& ctx);

// A relative output folder (one not beginning with "/"), without a leading "./", is taken
// inside `workingFolder` (which ends with "/"); a "/" is appended when missing. Nothing else
// is normalised.
std::string ResolveOutputFolder(std::string folder, const std::string& workingFolder);

}  // namespace rondix
