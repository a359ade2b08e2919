// The desktop module: everything that needs Qt, loaded only by a start that shows a window,
// the uninstall prompt or the screenshot mode.
#include "cli/desktop_entry.h"
#include "ui/desktop_start.h"
#include "ui/screenshot_mode.h"
#include "ui/uninstall_prompt.h"

namespace {

constexpr rondix::DesktopEntry kEntry{&rondix::DisplayAvailable, &rondix::RunDesktop,
                                      &rondix::RunUninstallPrompt, &rondix::RunScreenshotMode};

}  // namespace

extern "C" __attribute__((visibility("default"))) const rondix::DesktopEntry*
rondix_desktop_entry() {
  return &kEntry;
}
