// The process-wide settings store: AppSettings (general and interface) and
// ConversionSettings (everything a conversion reads), addressed by setting name.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/setting_names.h"
#include "core/settings_table.h"
#include "platform/clock.h"

namespace rondix {

// One stored value: int32_t for Byte (kept in -128..127), Long and Date; float; string.
using SettingValue = std::variant<int32_t, float, std::string>;

struct DesktopSize {
  int width = 0;
  int height = 0;
};

// Where the defaults that depend on the machine come from. The desktop layer supplies the
// primary desktop size; without one the window position falls back to 100, 100.
struct SettingsEnvironment {
  std::function<std::optional<DesktopSize>()> desktopSize;
  LocalClock now;
  // Reads config.ini's bytes like read(2), which is used when empty. Tests inject read
  // errors here: a file mode cannot make a file unreadable for root.
  std::function<ssize_t(int fd, void* buffer, size_t size)> readFile;
};

// Values of the settings of one half of the store, indexed like SettingDefs().
// Settings of the other half are never stored here.
class SettingsRecord {
 public:
  explicit SettingsRecord(SettingHalf half);
  SettingHalf half() const { return half_; }
  bool Holds(int index) const;
  SettingValue& At(int index) { return values_[static_cast<size_t>(index)]; }
  const SettingValue& At(int index) const { return values_[static_cast<size_t>(index)]; }

 private:
  SettingHalf half_;
  std::vector<SettingValue> values_;  // one slot per SettingDefs() row; unused rows stay 0
};

struct AppSettings : SettingsRecord {
  AppSettings() : SettingsRecord(SettingHalf::App) {}
};

struct ConversionSettings : SettingsRecord {
  ConversionSettings() : SettingsRecord(SettingHalf::Conversion) {}
};

// The most workers the desktop offers: each holds a whole picture in memory.
inline constexpr int32_t kMaxDesktopWorkers = 64;

class SettingsStore {
 public:
  AppSettings app;
  ConversionSettings conversion;

  // Runtime-only values, never written to config.ini.
  std::string settingsPath;  // full path of config.ini
  SettingsEnvironment environment;
  // The desktop's "Skip Up-to-Date Files": a key of its own in config.ini, apart from the
  // table's settings, written only when on.
  bool skipUpToDate = false;
  // How much taller than its one-file height the desktop window is while it lists files
  // (the list takes it); 0 for the least. A key of its own, written only when not 0, so
  // "Window"/"Height" keeps the one-file height.
  int32_t listHeight = 0;
  // The desktop's Workers (Preferences, Advanced): files converted side by side, as the
  // console's --jobs; 0 for one per processor. A key of its own, written only when not 0.
  int32_t workers = 0;
  // The desktop's preview window is shown; a key of its own, written only when on.
  bool previewShown = false;
  bool settingsFileUnreadable = false;  // config.ini exists but could not be read: never saved over

  // Access by name. The empty name reads 0 or "" and ignores writes.
  int32_t Int(SettingName name) const;
  float Float(SettingName name) const;
  const std::string& Text(SettingName name) const;
  // Byte settings keep only the low 8 bits, as a signed value.
  void SetInt(SettingName name, int64_t value);
  void SetFloat(SettingName name, float value);
  void SetText(SettingName name, std::string value);

  // Access by index into SettingDefs().
  const SettingValue& Value(int index) const;
  void SetValue(int index, SettingValue value);

 private:
  SettingsRecord& RecordFor(int index);
  const SettingsRecord& RecordFor(int index) const;
};

// Sets every field to its default. The command-line reset leaves "Keep Aspect Ratio" at 0.
void ResetSettings(SettingsStore& store, bool forCommandLine);

// The default of one setting as ResetSettings gives it.
SettingValue DefaultValue(const SettingDef& def, const SettingsEnvironment& environment);

// Keeps the low 8 bits as a signed value (300 -> 44, 200 -> -56).
int32_t ToByte(int64_t value);

}  // namespace rondix
