/*
 * Runs the console startup first, handing it a loader for the drawing module so that module is
 * loaded only when a step asks for it. The desktop module is loaded only when startup chooses a
 * window, the uninstall prompt or the screenshot mode. If startup ends the run, the desktop module
 * is never touched.
 */
#include <string>
#include <vector>

#include "cli/console_io.h"
#include "cli/desktop_entry.h"
#include "cli/startup.h"
#include "platform/console.h"
#include "platform/modules.h"

namespace {

// What a module's entry function gives; null, with a line on standard error, when the module
// cannot be loaded. `what` names the module for that line.
template <typename Entry>
const Entry* LoadModuleEntry(const char* module, const char* symbol, const char* what) {
  // ModuleSymbol fills this on failure; it is printed after the module's name.
  std::string error;
  using Get = const Entry* (*)();
  auto get = reinterpret_cast<Get>(rondix::ModuleSymbol(module, symbol, error));
  if (get == nullptr) {
    rondix::PrintLine(stderr, std::string("rondix: cannot load the ") + what + " module: " + error);
  }
  return get != nullptr ? get() : nullptr;
}

// The frame and watermark steps, from the drawing module, loaded on first use.
const rondix::OverlaySteps* LoadOverlaySteps() {
  // A function-local static, so the module is looked up once, on the first call. That result, null
  // included, is reused by every later call, and a failed load prints its line only once.
  static const rondix::OverlaySteps* const steps = LoadModuleEntry<rondix::OverlaySteps>(
      rondix::kOverlayModule, rondix::kOverlayStepsSymbol, "drawing");
  return steps;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> params(argv + 1, argv + argc);
  rondix::Process process;
  const rondix::ConsoleIo console = rondix::StandardConsole();
  // StartUp gets the loader as a function pointer rather than the steps, so a run that never draws
  // never loads the drawing module.
  rondix::FrontEndOutcome outcome = rondix::StartUp(params, process, console, &LoadOverlaySteps);
  if (outcome.next == rondix::FrontEndNext::Exit) return outcome.exitStatus;

  const rondix::DesktopEntry* desktop = LoadModuleEntry<rondix::DesktopEntry>(
      rondix::kDesktopModule, rondix::kDesktopEntrySymbol, "desktop");
  // LoadModuleEntry has already printed why, so only the status is left to give.
  if (desktop == nullptr) return 1;
  switch (outcome.next) {
    case rondix::FrontEndNext::Exit: return outcome.exitStatus;
    case rondix::FrontEndNext::Desktop:
      // Having no display ends with status 0 and a hint on standard error, not with an error
      // status.
      if (!desktop->displayAvailable()) {
        rondix::PrintLine(stderr,
                          "rondix: no display to show the window on; give an input file "
                          "with -i to convert from the command line.");
        return 0;
      }
      return desktop->runDesktop(process, argc, argv);
    case rondix::FrontEndNext::UninstallPrompt:
      if (!desktop->displayAvailable()) {
        rondix::PrintLine(stderr, "rondix: no display to show the uninstall prompt on.");
        return 0;
      }
      return desktop->runUninstallPrompt(argc, argv);
    case rondix::FrontEndNext::ScreenshotMode:
      // Unlike the two cases above, this mode is run without asking whether a display is
      // available.
      return desktop->runScreenshotMode(process, outcome.screenshotFolder, argc, argv);
  }
  return 0;
}
