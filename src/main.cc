#include <string>
#include <vector>

#include "cli/console_io.h"
#include "cli/desktop_entry.h"
#include "cli/startup.h"
#include "platform/console.h"
#include "platform/modules.h"

namespace {

// The frame and watermark steps, from the drawing module, loaded on first use.
const rondix::OverlaySteps* LoadOverlaySteps() {
  static const rondix::OverlaySteps* const steps = [] {
    std::string error;
    using Get = const rondix::OverlaySteps* (*)();
    auto get = reinterpret_cast<Get>(
        rondix::ModuleSymbol(rondix::kOverlayModule, rondix::kOverlayStepsSymbol, error));
    if (get == nullptr) rondix::PrintLine(stderr, "rondix: cannot load the drawing module: " + error);
    return get != nullptr ? get() : nullptr;
  }();
  return steps;
}

const rondix::DesktopEntry* LoadDesktop() {
  std::string error;
  using Get = const rondix::DesktopEntry* (*)();
  auto get = reinterpret_cast<Get>(
      rondix::ModuleSymbol(rondix::kDesktopModule, rondix::kDesktopEntrySymbol, error));
  if (get == nullptr) rondix::PrintLine(stderr, "rondix: cannot load the desktop module: " + error);
  return get != nullptr ? get() : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> params(argv + 1, argv + argc);
  rondix::Process process;
  const rondix::ConsoleIo console = rondix::StandardConsole();
  rondix::FrontEndOutcome outcome =
      rondix::StartUp(params, process, console, &LoadOverlaySteps);
  if (outcome.next == rondix::FrontEndNext::Exit) return outcome.exitStatus;

  const rondix::DesktopEntry* desktop = LoadDesktop();
  if (desktop == nullptr) return 1;
  switch (outcome.next) {
    case rondix::FrontEndNext::Exit:
      return outcome.exitStatus;
    case rondix::FrontEndNext::Desktop:
      if (!desktop->displayAvailable()) {
        rondix::PrintLine(stderr, "rondix: no display to show the window on; give an input file "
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
      return desktop->runScreenshotMode(process, outcome.screenshotFolder, argc, argv);
  }
  return 0;
}
