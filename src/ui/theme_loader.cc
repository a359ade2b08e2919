/*
 * Replaces pictures in the given image sets with PNG entries from the selected theme archive.
 * LoadThemeImages first resizes the built-in toolbar icons to the current UI size. It then picks
 * the theme key from settings, falling back to the first registered theme and storing that key
 * when the configured archive is missing, and reads theme.cfg and the .png entries. For each
 * requested set and picture name, the descriptor value and the set's size give an entry name. An
 * entry that decodes as a PNG within kMaxThemePictureSide replaces the picture; anything else
 * leaves the current picture as it is.
 */
#include "ui/theme_loader.h"

#include <sys/stat.h>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <string_view>

#include "core/text.h"
#include "ui/image_names.h"
#include "ui/theme_archive.h"
#include "ui/theme_descriptor.h"

namespace rondix {
namespace {

constexpr std::string_view kDescriptorEntry = "theme.cfg";

// One image set to fill: the flag that selects it, a member pointer into ImageSets, its picture
// names, the descriptor group they are listed under and the size text used in entry names.
struct SetSource {
  ThemeImageSet flag;
  ImageSet ImageSets::*set;
  const std::string_view* names;
  size_t count;
  const char* group;
  const char* sizeText;  // nullptr: the toolbar's pixel size
};

// Size of a regular file, or -1 when there is none.
long long RegularFileSize(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return static_cast<long long>(info.st_size);
}

// A key names a file inside the themes folder only.
bool UsableKey(const std::string& key) {
  return !key.empty() && key.find('/') == std::string::npos;
}

// Decodes as PNG only, ignoring what the content claims to be. The size comes from the header
// before decoding, so an empty picture, or one with a side over kMaxThemePictureSide, is refused
// without decoding its pixels. fromRawData doesn't copy, so data must outlive the buffer and
// reader.
QImage DecodePicture(const std::string& data) {
  QByteArray bytes = QByteArray::fromRawData(data.data(), static_cast<qsizetype>(data.size()));
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&buffer, "png");
  reader.setDecideFormatFromContent(false);
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty() || size.width() > kMaxThemePictureSide ||
      size.height() > kMaxThemePictureSide)
    return {};
  QImage image = reader.read();
  if (image.isNull()) return {};
  return image.convertToFormat(QImage::Format_ARGB32);
}

// Keeps the descriptor and any entry whose lowercased name contains .png, so new.PNG and
// new_16.png are both read.
bool KeepEntry(std::string_view name) {
  return name == kDescriptorEntry || AsciiLower(name).find(".png") != std::string::npos;
}

}  // namespace

ThemeLoadResult LoadThemeImages(ImageSets& sets, SettingsStore& settings,
                                const ThemeRegistry& registry, const std::string& themeFolder,
                                unsigned which) {
  ThemeLoadResult result;
  const int toolbarPixels = ToolbarIconPixels(settings.Int(setting::kUiSize));
  // Runs whether or not a theme loads, so toolbar icons follow a new size even when there is no
  // theme.
  if (which & kThemeToolbarIcons) ResizeBuiltInToolbarIcons(sets.ToolbarIcons, toolbarPixels);

  std::string key = settings.Text(setting::kUiTheme);
  long long size = UsableKey(key) ? RegularFileSize(ThemeArchivePath(themeFolder, key)) : -1;
  // Falls back only when the configured archive is missing or its key is unusable. An existing
  // empty archive has size 0, so it keeps the setting and loads nothing.
  if (size < 0 && !registry.empty()) {
    key = registry.front().key;
    settings.SetText(setting::kUiTheme, key);
    size = RegularFileSize(ThemeArchivePath(themeFolder, key));
  }
  if (size <= 0) return result;

  const ThemeArchive archive = ReadThemeArchive(ThemeArchivePath(themeFolder, key), KeepEntry);
  if (!archive.readable) return result;
  result.archiveRead = true;

  std::string descriptor;
  if (auto it = archive.entries.find(kDescriptorEntry); it != archive.entries.end())
    descriptor = it->second.substr(0, it->second.find('\0'));  // single-byte text ends at NUL

  const std::string toolbarSize = std::to_string(toolbarPixels);
  const SetSource sources[] = {
      {kThemeButtonImages, &ImageSets::ButtonImages, kButtonImageNames.data(),
       kButtonImageNames.size(), "Buttons", "16"},
      {kThemeMenuIcons, &ImageSets::MenuIcons, kIconNames.data(), kIconNames.size(), "Icons", "16"},
      {kThemeToolbarIcons, &ImageSets::ToolbarIcons, kIconNames.data(), kIconNames.size(), "Icons",
       nullptr},
  };
  for (const SetSource& source : sources) {
    if (!(which & source.flag)) continue;
    // Buttons and menu icons always use 16; the toolbar uses its pixel size, for example 32.
    const std::string sizeText = source.sizeText ? source.sizeText : toolbarSize;
    ImageSet& set = sets.*source.set;
    for (size_t i = 0; i < source.count; ++i) {
      const std::string_view name = source.names[i];
      const std::string entryName =
          ThemeEntryName(DescriptorValue(descriptor, source.group, name), sizeText);
      auto entry = archive.entries.find(entryName);
      // A name that is absent from the descriptor or the archive leaves the current picture, which
      // may come from an earlier theme.
      if (entryName.empty() || entry == archive.entries.end()) continue;
      QImage image = DecodePicture(entry->second);
      if (image.isNull()) continue;
      // builtIn false marks the picture as coming from the theme.
      set[std::string(name)] = Picture{std::move(image), false};
      ++result.replaced;
    }
  }
  return result;
}

}  // namespace rondix
