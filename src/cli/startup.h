// Start-up up to the desktop: the process-wide records, the single-instance lock named by
// the title text, and the command-line front end.
#pragma once
#include <cstdio>

#include "cli/console_io.h"
#include "cli/front_end.h"
#include "cli/parameters.h"
#include "core/project.h"
#include "core/settings.h"
#include "platform/instance_lock.h"

namespace rondix {

// The records that live for the whole process. The desktop reads the settings file into
// `settings` and resets `project` itself, so nothing the command line set reaches it.
struct Process {
  SettingsStore settings;
  Project project;
  InstanceLock lock;     // held until the process ends
  std::string lockPath;  // where the lock is; the desktop listens for later starts beside it
};

// A start that would open the desktop takes the lock first. When another instance holds it,
// the start hands its files to the running window and ends with status 0; when that fails,
// or when the lock cannot be taken, writes one line to `errors` and ends with status 3.
// Every other start (conversions, commands, option errors) takes no lock. Otherwise runs the
// front end and returns what it decided.
// `overlays` gives the frame and watermark steps to a run that needs them.
FrontEndOutcome StartUp(Parameters params, Process& process, const ConsoleIo& console,
                        OverlayLoader overlays = {}, std::FILE* errors = stderr);

}  // namespace rondix
