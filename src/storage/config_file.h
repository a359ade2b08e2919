// config.ini: where it lives, how the settings store is read from it (with the migrations
// of files written by older versions) and how it is written back.
#pragma once
#include <string>
#include <string_view>

#include "core/settings.h"
#include "platform/regular_file.h"

namespace rondix {

inline constexpr std::string_view kSettingsFileName = "config.ini";
// Layout version written as "CFG"; files with a lower one are migrated on loading.
inline constexpr int32_t kSettingsLayoutVersion = 19;

// "$XDG_CONFIG_HOME/Pelloran/rondix/" (else "$HOME/.config/Pelloran/rondix/"), ending with
// "/". Missing folders are created; failures show up later when the file is used.
std::string SettingsPath();

// Where config.ini keeps SettingsStore::skipUpToDate, listHeight, workers and previewShown: a
// group that no table setting uses, so files without it read and write as before.
inline constexpr std::string_view kDesktopGroup = "Desktop";
inline constexpr std::string_view kSkipUpToDateKey = "Skip Up-to-Date Files";
inline constexpr std::string_view kListHeightKey = "List Window Height";
inline constexpr std::string_view kWorkersKey = "Workers";
inline constexpr std::string_view kPreviewShownKey = "Preview Window";

enum class SettingsFileState {
  Read,        // the whole file was read
  Missing,     // there is no file yet: the defaults, and the first save creates it
  Unreadable,  // it exists but could not be opened or read to its end
};
struct SettingsLoad {
  SettingsFileState state = SettingsFileState::Missing;
  FileRefusal refusal;  // why, when Unreadable
  bool read() const { return state == SettingsFileState::Read; }
};

// Fills the store from the file at store.settingsPath in one pass (time linear in the file's
// length, memory for the settings only), reading through store.environment.readFile. A file
// that is missing or unreadable gives the defaults (ResetSettings for the desktop); an
// unreadable one also sets store.settingsFileUnreadable, so that no save replaces it and the
// settings it holds are never lost.
SettingsLoad LoadSettings(SettingsStore& store);

// Writes the store to store.settingsPath, replacing the old file only once the new one is
// complete. Returns false when nothing was written (the old file is then unchanged): the
// file cannot be written (errno in `*error` when given), or it was unreadable at load
// (`*error` 0: that was told at load).
bool SaveSettings(const SettingsStore& store, int* error = nullptr);

}  // namespace rondix
