/*
 * Keeps the recent output folders in one tab-separated setting and fills the main window's combo
 * box from it. Entries are read by position through RecentOutputFolderEntry, which splits and
 * trims the whole text on every call. AddRecentOutputFolder rebuilds the text with the new folder
 * first. RebuildOutputFolderList reads the same positions up to the capacity setting. Folder
 * equality ignores letter case through Qt's upper-casing, with a CRC-32 compare done before the
 * text compare.
 */
#include "desktop/recent_folders.h"

#include <zlib.h>
#include <QComboBox>
#include <QString>

#include "core/text.h"

namespace rondix {
namespace {

// Read fresh on each call; zero or a negative value makes the loops below read nothing.
int Capacity(const SettingsStore& settings) { return settings.Int(setting::kOutFoldersNumber); }

QString UpperFolder(std::string_view folder) {
  return QString::fromUtf8(folder.data(), static_cast<qsizetype>(folder.size())).toUpper();
}

}  // namespace

std::string RecentOutputFolderEntry(const SettingsStore& settings, int index) {
  if (index < 0) return {};
  // Consecutive tabs give empty fields that still hold a position, so in " /a/ \t\t/b/" the folder
  // /b/ is entry 2.
  std::vector<std::string> fields = Split(settings.Text(setting::kRecentOutFolders), '\t');
  if (static_cast<size_t>(index) >= fields.size()) return {};
  return std::string(TrimBlanks(fields[static_cast<size_t>(index)]));
}

uint32_t FolderChecksum(std::string_view folder) {
  // Upper-casing goes through QString, so non-ASCII letters fold too and "é" and "É" give one
  // checksum.
  const QByteArray upper = UpperFolder(folder).toUtf8();
  return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0),
                                     reinterpret_cast<const Bytef*>(upper.constData()),
                                     static_cast<uInt>(upper.size())));
}

bool SameFolder(std::string_view a, std::string_view b) {
  // Unequal checksums reject cheaply; equal ones still need the upper-cased texts to match, so a
  // collision is never taken as a match.
  return FolderChecksum(a) == FolderChecksum(b) && UpperFolder(a) == UpperFolder(b);
}

bool AddRecentOutputFolder(SettingsStore& settings, const std::string& folder) {
  if (folder.empty()) return false;
  const int capacity = Capacity(settings);
  // The new folder always leads the list, and count starts at 1 for it.
  std::string list = folder;
  int count = 1;
  // Only the first `capacity` old positions are read. Blank entries and copies of `folder` are
  // skipped without counting. With capacity 2 and /a/ /b/ /c/, adding /n/ gives "/n/\t/a/". With
  // capacity 0 the loop never runs and the list is just the folder.
  for (int i = 0; i < capacity; ++i) {
    std::string entry = RecentOutputFolderEntry(settings, i);
    if (entry.empty() || SameFolder(entry, folder)) continue;
    // Stops once the new folder plus the kept entries fill the capacity.
    if (count >= capacity) break;
    list += '\t';
    list += entry;
    ++count;
  }
  settings.SetText(setting::kRecentOutFolders, std::move(list));
  return true;
}

void RebuildOutputFolderList(QComboBox& list, const SettingsStore& settings,
                             const std::string& currentFolder, const QIcon& icon) {
  // An empty history leaves the combo box with whatever items it already holds.
  if (settings.Text(setting::kRecentOutFolders).empty()) return;
  const QSignalBlocker quiet(list);  // a refill is not the user's choice
  list.clear();
  const int capacity = Capacity(settings);
  for (int i = 0; i < capacity; ++i) {
    std::string entry = RecentOutputFolderEntry(settings, i);
    if (!entry.empty()) list.addItem(icon, QString::fromStdString(entry));
  }
  // Matching here is exact and case-sensitive, unlike SameFolder. With no match item 0 is
  // selected, or -1 when every entry read was blank.
  int selected = list.findText(QString::fromStdString(currentFolder),
                               Qt::MatchExactly | Qt::MatchCaseSensitive);
  list.setCurrentIndex(selected >= 0 ? selected : (list.count() > 0 ? 0 : -1));
}

}  // namespace rondix
