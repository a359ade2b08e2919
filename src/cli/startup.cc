#include "cli/startup.h"

#include "cli/exit_status.h"
#include "cli/help_text.h"
#include "core/product.h"
#include "platform/console.h"
#include "platform/instance_handover.h"
#include "platform/open_files_limit.h"

namespace rondix {

FrontEndOutcome StartUp(Parameters params, Process& process, const ConsoleIo& console,
                        OverlayLoader overlays, std::FILE* errors) {
  // Runs with many workers hold many files open; the soft limit is only a default.
  RaiseOpenFilesLimit();
  FrontEndContext ctx{process.settings, process.project, console, RunningProgramName(),
                      std::move(overlays)};
  // Conversions and commands run side by side (build systems, parallel, cluster workers):
  // outputs are replaced atomically and config.ini is the desktop's alone. Only the desktop
  // keeps one window per user.
  const std::optional<std::vector<std::string>> files = DesktopStartInputs(params);
  if (!files) return CommandLineFrontEnd(params, ctx);

  const std::string title = TitleText();
  process.lockPath = LockFilePath(title);
  process.lock = AcquireInstanceLockAt(process.lockPath);
  if (process.lock.status() == LockStatus::Busy &&
      HandOverToRunningInstance(HandOverSocketPath(process.lockPath), *files)) {
    return {FrontEndNext::Exit, kExitSuccess, {}};
  }
  if (!process.lock.held()) {
    PrintLine(errors,
              process.lock.status() == LockStatus::Busy
                  ? title + " is already running."
                  : title + ": cannot take the single-instance lock " + LockFilePath(title));
    return {FrontEndNext::Exit, kExitLocked, {}};
  }
  return CommandLineFrontEnd(params, ctx);
}

}  // namespace rondix
