/*
 * Reads config.ini into the settings store and writes it back. Loading hands the KeysRead list to
 * a selected-keys reader, which gives one optional string per key in that list's order. The first
 * SettingDefs().size() entries are parsed by setting type, the next two feed Migrate, and the last
 * four fill the desktop fields. Saving walks the groups in declared order and writes each group's
 * keys in the order WriteOrder gives. A Desktop group follows only when one of its four fields is
 * on. Loading and saving both depend on KeysRead and SettingDefs keeping the same index order.
 */
#include "storage/config_file.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <iterator>
#include <optional>
#include <span>
#include <vector>

#include "core/formats.h"
#include "core/settings_table.h"
#include "core/text.h"
#include "storage/preferences_file.h"
#include "storage/selected_keys.h"

namespace rondix {
namespace {

// Keys whose reader fallback differs from the reset default: a file without "CFG" is
// migrated in full, and a file without a window position gets a fixed one.
struct ReaderDefault {
  SettingName setting;
  int32_t value;
};
// ReaderFallback scans this table linearly, and any key not listed takes DefaultValue instead. So
// a file without a window X reads as 100, while ResetSettings can give another value (705 in the
// tests).
constexpr ReaderDefault kReaderDefaults[] = {
    {setting::kCfg, 0},
    {setting::kWindowX, 100},
    {setting::kWindowY, 100},
};

// The window geometry is written in a different order than the store declares it.
constexpr SettingName kWindowWriteOrder[] = {setting::kWindowMaximized, setting::kWindowWidth,
                                             setting::kWindowHeight, setting::kWindowX,
                                             setting::kWindowY};

// Per-format keys written after "Format", for the formats of the program's format lists.
struct FormatKey {
  std::string_view format;
  SettingName setting;
};
// Several rows may share one format, and AppendFormatKeys keeps their order within it, so the raw
// keys are written in the order listed here.
constexpr FormatKey kInputFamilyKeys[] = {
    {"dds", setting::kDdsLoadAs},       {"gif", setting::kGifFrameLoading},
    {"ico", setting::kIcoFrameLoading}, {"psd", setting::kPsdColorMode},
    {"raw", setting::kRawLoadAs},       {"raw", setting::kRawHeaderSize},
    {"raw", setting::kRawImageWidth},   {"raw", setting::kRawImageHeight},
    {"raw", setting::kRawToneMapping},  {"tiff", setting::kTiffFrameLoading},
};
// Used only through AppendFormatKeys, so a row whose format is not in OutputFormatList() is never
// written. Its key is still read, since every SettingDefs entry is in KeysRead.
constexpr FormatKey kOutputFormatKeys[] = {
    {"bmp", setting::kBmpBpp},         {"bmp", setting::kBmpCompression},
    {"bmp", setting::kBmpColorTable},  {"dds", setting::kDdsBpp},
    {"exr", setting::kExrBpp},         {"exr", setting::kExrCompression},
    {"gif", setting::kGifBpp},         {"hdr", setting::kHdrBpp},
    {"ico", setting::kIcoBpp},         {"j2k", setting::kJ2kBpp},
    {"jng", setting::kJngBpp},         {"jp2", setting::kJp2Bpp},
    {"jpg", setting::kJpgBpp},         {"jpg", setting::kJpgQuality},
    {"jpg", setting::kJpgChroma},      {"jpg", setting::kJpgSaveAs},
    {"jxr", setting::kJxrBpp},         {"pbm", setting::kPbmBpp},
    {"pcx", setting::kPcxBpp},         {"pfm", setting::kPfmBpp},
    {"pgm", setting::kPgmBpp},         {"png", setting::kPngBpp},
    {"png", setting::kPngCompression}, {"png", setting::kPngInterlaced},
    {"ppm", setting::kPpmBpp},         {"psd", setting::kPsdBpp},
    {"tga", setting::kTgaBpp},         {"tga", setting::kTgaCompression},
    {"tiff", setting::kTiffBpp},       {"tiff", setting::kTiffCompression},
    {"tiff", setting::kTiffColorMode}, {"wbmp", setting::kWbmpBpp},
    {"webp", setting::kWebpBpp},       {"webp", setting::kWebpQuality},
    {"xpm", setting::kXpmBpp},
};

// No bounds check: `index` must be a valid position in SettingDefs().
const SettingDef& DefAt(int index) { return SettingDefs()[static_cast<size_t>(index)]; }

// The value a key absent from the file takes: the override table first, else DefaultValue for the
// environment. LoadSettings computes it for every setting, present or not, before ParseSetting
// looks at the stored text.
SettingValue ReaderFallback(int index, const SettingsEnvironment& environment) {
  const SettingDef& def = DefAt(index);
  for (const ReaderDefault& d : kReaderDefaults) {
    if (d.setting.index() == index) return d.value;
  }
  return DefaultValue(def, environment);
}

// A value as stored, in its setting's encoding; `fallback` when the key is absent.
SettingValue ParseSetting(const SettingDef& def, const std::optional<std::string>& stored,
                          const SettingValue& fallback) {
  // Only absence yields the fallback. Present but malformed text still goes through the parser,
  // and the tests show "abc" reading as 0 and "7px" as 7.
  if (!stored) return fallback;
  switch (def.type) {
    // Byte settings are narrowed by ToByte: in the tests 300 reads as 44 (300-256) and 200 as -56
    // (200-256).
    case SettingType::Byte: return ToByte(ParseIntegerValue(*stored));
    case SettingType::Long:
    // Long and Date share the integer parser, which the tests show saturating at INT32_MAX and
    // INT32_MIN for out-of-range text.
    case SettingType::Date: return ParseIntegerValue(*stored);
    case SettingType::Float: return ParseFloatValue(*stored);
    // Trailing blanks are dropped on read ("hello  " gives "hello"), so a text cannot keep them
    // through a save and load.
    case SettingType::String: return std::string(TrimBlanks(*stored));
  }
  // Reached only when def.type holds a value outside the enumerators; the stored text is then
  // ignored.
  return fallback;
}

// Writes one setting according to the alternative its value holds, not def.type. Byte settings
// pass through ToByte again, so an int outside the byte range is written as its byte value.
void WriteSetting(PreferencesFile& file, int index, const SettingValue& value) {
  const SettingDef& def = DefAt(index);
  // CFG is never written from the store. A file loaded with CFG 3 has already been migrated, and
  // writing the current version keeps Migrate from running those steps again on the next load.
  if (index == setting::kCfg.index()) {
    file.WriteInteger(def.key, kSettingsLayoutVersion);
    return;
  }
  if (auto* i = std::get_if<int32_t>(&value)) {
    file.WriteInteger(def.key, def.type == SettingType::Byte ? ToByte(*i) : *i);
  } else if (auto* f = std::get_if<float>(&value)) {
    file.WriteFloat(def.key, *f);
  } else if (auto* s = std::get_if<std::string>(&value)) {
    file.WriteText(def.key, *s);
  }
}

// The Format key comes first. Then, for each format in the list's order, every matching table row
// follows, so the cost is formats times rows.
void AppendFormatKeys(std::vector<int>& order, SettingName formatSetting,
                      std::span<const std::string_view> formats, std::span<const FormatKey> table) {
  order.push_back(formatSetting.index());
  for (std::string_view format : formats) {
    for (const FormatKey& row : table) {
      if (row.format == format) order.push_back(row.setting.index());
    }
  }
}

// Settings of one group in the order the file lists them.
std::vector<int> WriteOrder(std::string_view group, const SettingsStore& store) {
  std::vector<int> order;
  if (group == "Window") {
    // With window positions not saved, the order is empty, but SaveSettings still writes the
    // "[Window]" header and its closing comment.
    if (store.Int(setting::kSaveWindowPosition) != 0) {
      for (SettingName name : kWindowWriteOrder) order.push_back(name.index());
    }
  } else if (group == "Input") {
    AppendFormatKeys(order, setting::kInputFormat, InputFormatList(), kInputFamilyKeys);
  } else if (group == "Output") {
    AppendFormatKeys(order, setting::kOutputFormat, OutputFormatList(), kOutputFormatKeys);
  } else {
    // Every other group takes its settings in SettingDefs order, so a setting added to the table
    // changes the file's layout without any change here.
    const auto defs = SettingDefs();
    for (size_t i = 0; i < defs.size(); ++i) {
      if (defs[i].group == group) order.push_back(static_cast<int>(i));
    }
  }
  return order;
}

// Groups in the store's declared order, each once.
std::vector<std::string_view> Groups() {
  std::vector<std::string_view> groups;
  for (const SettingDef& def : SettingDefs()) {
    // Only adjacent repeats are merged: a group whose entries are not adjacent in SettingDefs
    // appears once per run of entries.
    if (groups.empty() || groups.back() != def.group) groups.push_back(def.group);
  }
  return groups;
}

// Errors, an existing folder included, are ignored; 0700 gives access to the owner only.
void MakeFolder(const std::string& path) { mkdir(path.c_str(), 0700); }

std::string HomeFolder() {
  // An empty HOME counts as unset. With neither HOME nor a password entry, the working folder is
  // used, giving "./.config/…".
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return ".";
}

// Keys read from config.ini: every setting, in SettingDefs() order, then the spellings
// that older versions used for two of them.
constexpr KeyName kOldColorModeKeys[] = {{"Input", "PSD Color Model"},
                                         {"Output", "TIFF Color Model"}};

// Built once. Each entry's position is the index into reader.values(), so LoadSettings finds the
// two old colour-mode keys at SettingDefs().size() and size()+1, and the desktop keys at size()+2
// to size()+5. Reordering here must be matched there.
const std::vector<KeyName>& KeysRead() {
  static const std::vector<KeyName> keys = [] {
    std::vector<KeyName> all;
    for (const SettingDef& def : SettingDefs()) all.push_back({def.group, def.key});
    all.insert(all.end(), std::begin(kOldColorModeKeys), std::end(kOldColorModeKeys));
    all.push_back({kDesktopGroup, kSkipUpToDateKey});
    all.push_back({kDesktopGroup, kListHeightKey});
    all.push_back({kDesktopGroup, kWorkersKey});
    all.push_back({kDesktopGroup, kPreviewShownKey});
    return all;
  }();
  return keys;
}

// Migrations of files written by older versions, by the "CFG" value read. `oldColorModes`
// holds what the file has under the old spellings, when it was read.
void Migrate(SettingsStore& store, std::span<const std::optional<std::string>> oldColorModes) {
  // Each step compares against the CFG read from the file, so an old file runs every later step in
  // turn, oldest first. CFG 19 or higher runs none.
  const int32_t version = store.Int(setting::kCfg);
  if (version < 11) {
    const std::string& mask = store.Text(setting::kFilenameMask);
    // The search is case-sensitive: "%filename%.%EXT%" still gets ".%ext%" appended.
    if (mask.find("%ext%") == std::string::npos) {
      store.SetText(setting::kFilenameMask, mask + ".%ext%");
    }
  }
  if (version < 14) {
    int32_t loadAs = store.Int(setting::kRawLoadAs);
    // Every non-zero value moves up by two, so 1 becomes 3, while 0 stays 0.
    if (loadAs != 0) store.SetInt(setting::kRawLoadAs, static_cast<int64_t>(loadAs) + 2);
  }
  // An empty span, as on the defaults path, skips this step even when the version is old.
  if (version < 19 && oldColorModes.size() == 2) {
    // The colour-mode keys were once spelled "Color Model".
    constexpr SettingName kNewKeys[] = {setting::kPsdColorMode, setting::kTiffColorMode};
    for (size_t i = 0; i < 2; ++i) {
      // A missing or zero old key leaves the new key as it was read; only a non-zero old value
      // overrides it.
      const int32_t mode = oldColorModes[i] ? ParseIntegerValue(*oldColorModes[i]) : 0;
      if (mode != 0) store.SetInt(kNewKeys[i], mode);
    }
  }
}

}  // namespace

std::string SettingsPath() {
  std::string path;
  // A relative XDG_CONFIG_HOME is ignored, as if it were unset.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
    path = xdg;
  } else {
    path = HomeFolder() + "/.config";
  }
  // Guarantees a closing slash, so the creation loop below also reaches the last level.
  if (path.empty() || path.back() != '/') path += '/';
  // Create every missing level, the configuration folder itself included.
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    // The search starts at 1 to skip the root slash. For "/h/.config/" this creates "/h" and then
    // "/h/.config".
    MakeFolder(path.substr(0, slash));
  }
  // Each of the two fixed levels is created and then closed with a slash, so the result ends with
  // "/".
  for (std::string_view level : {"Pelloran", "rondix"}) {
    path += level;
    MakeFolder(path);
    path += '/';
  }
  return path;
}

SettingsLoad LoadSettings(SettingsStore& store) {
  SettingsLoad result;
  // The reader holds one optional value per entry of KeysRead(), in that order.
  SelectedKeysReader reader(KeysRead());
  switch (
      ReadSelectedKeys(store.settingsPath, reader, store.environment.readFile, &result.refusal)) {
    case KeyFileRead::Read: result.state = SettingsFileState::Read; break;
    case KeyFileRead::Missing: result.state = SettingsFileState::Missing; break;
    case KeyFileRead::Failed: result.state = SettingsFileState::Unreadable; break;
  }
  // Whatever the file holds, it must not be replaced by settings that never came from it.
  store.settingsFileUnreadable = result.state == SettingsFileState::Unreadable;
  // A missing or unreadable file takes the reset defaults rather than the reader fallbacks, so a
  // first start gets CFG 19 and a reset window position instead of 100.
  if (result.state != SettingsFileState::Read) {
    ResetSettings(store, false);
    Migrate(store, {});  // "CFG" is now current, so nothing changes
    return result;
  }
  const auto defs = SettingDefs();
  const auto& values = reader.values();
  for (size_t i = 0; i < defs.size(); ++i) {
    const int index = static_cast<int>(i);
    // Every table setting is set, present or not; absent ones take ReaderFallback.
    store.SetValue(index,
                   ParseSetting(defs[i], values[i], ReaderFallback(index, store.environment)));
  }
  // Runs only after every value is set, because it reads CFG and rewrites other settings.
  Migrate(store, std::span(values).subspan(defs.size(), std::size(kOldColorModeKeys)));
  const auto& skip = values[defs.size() + std::size(kOldColorModeKeys)];
  store.skipUpToDate = skip && ParseIntegerValue(*skip) != 0;
  const auto& listHeight = values[defs.size() + std::size(kOldColorModeKeys) + 1];
  // A negative height becomes 0, the same as an absent key.
  store.listHeight = listHeight ? std::max<int32_t>(0, ParseIntegerValue(*listHeight)) : 0;
  const auto& workers = values[defs.size() + std::size(kOldColorModeKeys) + 2];
  // The count is clamped: 5000 gives kMaxDesktopWorkers and -2 gives 0, which the tests treat as
  // automatic.
  store.workers =
      workers ? std::clamp<int32_t>(ParseIntegerValue(*workers), 0, kMaxDesktopWorkers) : 0;
  const auto& preview = values[defs.size() + std::size(kOldColorModeKeys) + 3];
  store.previewShown = preview && ParseIntegerValue(*preview) != 0;
  return result;
}

bool SaveSettings(const SettingsStore& store, int* error) {
  if (error != nullptr) *error = 0;
  // Checked before anything is created, so an unreadable file is left untouched with nothing
  // beside it, and `*error` stays 0.
  if (store.settingsFileUnreadable) return false;
  PreferencesFile file;
  if (!file.CreateForWriting(store.settingsPath)) {
    if (error != nullptr) *error = file.writeError();
    return false;
  }
  for (std::string_view group : Groups()) {
    file.SelectGroup(group);
    for (int index : WriteOrder(group, store)) WriteSetting(file, index, store.Value(index));
    // Each group ends with an empty comment line, which appears as "; " in the file.
    file.WriteComment("");
  }
  // The Desktop group is left out entirely when all four fields are off, so such a file matches
  // config_defaults.ini byte for byte.
  if (store.skipUpToDate || store.listHeight > 0 || store.workers > 0 || store.previewShown) {
    file.SelectGroup(kDesktopGroup);
    if (store.skipUpToDate) file.WriteInteger(kSkipUpToDateKey, 1);
    if (store.listHeight > 0) file.WriteInteger(kListHeightKey, store.listHeight);
    if (store.workers > 0) file.WriteInteger(kWorkersKey, store.workers);
    if (store.previewShown) file.WriteInteger(kPreviewShownKey, 1);
    file.WriteComment("");
  }
  // The old file is replaced only when Close succeeds; a failure there reports writeError, as a
  // failed create does.
  if (file.Close()) return true;
  if (error != nullptr) *error = file.writeError();
  return false;
}

}  // namespace rondix
