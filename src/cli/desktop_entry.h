// What the desktop module gives the program: the starts that need the desktop toolkit.
#pragma once
#include <string>

namespace rondix {

struct Process;

struct DesktopEntry {
  bool (*displayAvailable)();
  int (*runDesktop)(Process& process, int argc, char** argv);
  int (*runUninstallPrompt)(int argc, char** argv);
  int (*runScreenshotMode)(Process& process, const std::string& folder, int argc, char** argv);
};

inline constexpr const char* kDesktopModule = "rondix-desktop";
inline constexpr const char* kDesktopEntrySymbol = "rondix_desktop_entry";
inline constexpr const char* kOverlayModule = "rondix-overlay";
inline constexpr const char* kOverlayStepsSymbol = "rondix_overlay_steps";

}  // namespace rondix
