/*
 * Tests for the recent-folders helpers. Each test builds a fresh settings store from a history
 * text and a capacity. They cover reading entries by position, how adding a folder reorders,
 * removes its copy and trims the list, case-insensitive comparison including a real CRC-32
 * collision, and the combo box refill.
 */
#include "desktop/recent_folders.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include "core/text.h"
#include "support/qt_app.h"

namespace rondix {
namespace {

// Starts from reset settings, then overrides the two keys the helpers read.
SettingsStore StoreWith(const std::string& recent, int capacity) {
  SettingsStore s;
  ResetSettings(s, false);
  s.SetText(setting::kRecentOutFolders, recent);
  s.SetInt(setting::kOutFoldersNumber, capacity);
  return s;
}

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  // Joins with tabs, so an empty part in the middle leaves two tabs in a row, as in "/a/\t\t/b/".
  for (const std::string& p : parts) out += (out.empty() ? "" : "\t") + p;
  return out;
}

TEST(RecentOutputFolderEntry, TrimsFieldsAndGivesEmptyPastTheEnd) {
  // The fields are " /a/ ", "" and "/b/  ", at positions 0, 1 and 2; position 3 is past the end.
  SettingsStore s = StoreWith(" /a/ \t\t/b/  ", 5);
  EXPECT_EQ(RecentOutputFolderEntry(s, 0), "/a/");
  EXPECT_EQ(RecentOutputFolderEntry(s, 1), "");
  EXPECT_EQ(RecentOutputFolderEntry(s, 2), "/b/");
  EXPECT_EQ(RecentOutputFolderEntry(s, 3), "");
  EXPECT_EQ(RecentOutputFolderEntry(s, -1), "");
}

TEST(AddRecentOutputFolder, MovesToFrontDropsDuplicateAndKeepsCapacity) {
  struct Case {
    const char* name;
    std::vector<std::string> before;
    int capacity;
    std::string added;
    std::vector<std::string> after;
  };
  const std::vector<std::string> abcde = {"/A/", "/B/", "/C/", "/D/", "/E/"};
  // Only copies of the added folder are removed: in "hand-made duplicates stay" both /a/ entries
  // survive because each is compared only with /c/. A capacity below 1 keeps just the new folder,
  // because the reading loop never runs.
  const Case cases[] = {
      {"existing moves to front", abcde, 5, "/C/", {"/C/", "/A/", "/B/", "/D/", "/E/"}},
      {"new one drops the oldest", abcde, 5, "/F/", {"/F/", "/A/", "/B/", "/C/", "/D/"}},
      {"letter case does not matter",
       {"/x/", "/data/X/", "/y/"},
       5,
       "/DATA/x/",
       {"/DATA/x/", "/x/", "/y/"}},
      {"non-ASCII letters compare without case",
       {"/données/Été/"},
       5,
       "/DONNÉES/été/",
       {"/DONNÉES/été/"}},
      {"empty entries are skipped", {"/a/", "", "/b/"}, 5, "/c/", {"/c/", "/a/", "/b/"}},
      {"only the first N old entries are read",
       {"/a/", "/b/", "/c/", "/d/"},
       2,
       "/n/",
       {"/n/", "/a/"}},
      {"capacity 1", abcde, 1, "/F/", {"/F/"}},
      {"capacity below 1 keeps the new folder", abcde, 0, "/F/", {"/F/"}},
      {"hand-made duplicates stay", {"/a/", "/b/", "/a/"}, 5, "/c/", {"/c/", "/a/", "/b/", "/a/"}},
      {"empty list", {}, 5, "/a/", {"/a/"}},
  };
  for (const Case& c : cases) {
    SettingsStore s = StoreWith(Join(c.before), c.capacity);
    EXPECT_TRUE(AddRecentOutputFolder(s, c.added)) << c.name;
    EXPECT_EQ(s.Text(setting::kRecentOutFolders), Join(c.after)) << c.name;
  }
}

TEST(AddRecentOutputFolder, RefusesAnEmptyFolder) {
  SettingsStore s = StoreWith("/a/\t/b/", 5);
  // The empty folder is refused before anything is written, so the stored text is unchanged.
  EXPECT_FALSE(AddRecentOutputFolder(s, ""));
  EXPECT_EQ(s.Text(setting::kRecentOutFolders), "/a/\t/b/");
}

TEST(SameFolder, ComparesWithoutCaseButNeverMergesDifferentTexts) {
  EXPECT_TRUE(SameFolder("/tmp/Out/", "/TMP/out/"));
  // A trailing slash makes the texts differ, so these are two folders.
  EXPECT_FALSE(SameFolder("/tmp/out/", "/tmp/out"));
  // Two different texts with one CRC-32 ("plumless" / "buckeroo" is a known pair).
  ASSERT_EQ(FolderChecksum("PLUMLESS"), FolderChecksum("BUCKEROO"));
  EXPECT_FALSE(SameFolder("plumless", "buckeroo"));
}

class RebuildList : public ::testing::Test {
 protected:
  std::vector<std::string> Items() const {
    std::vector<std::string> items;
    for (int i = 0; i < list.count(); ++i) items.push_back(list.itemText(i).toStdString());
    return items;
  }
  // Members are built in declaration order, so the application exists before the QComboBox that
  // needs it.
  QApplication& app = fixture::TestApplication();  // before the widget
  QComboBox list;
};

TEST_F(RebuildList, EmptyHistoryLeavesTheListAsItIs) {
  // A blank item placed first shows whether the rebuild left the list untouched.
  list.addItem(QString());
  SettingsStore s = StoreWith("", 5);
  RebuildOutputFolderList(list, s, "/x/", QIcon());
  EXPECT_EQ(Items(), std::vector<std::string>{""});
}

TEST_F(RebuildList, FillsUpToCapacityAndSelectsTheCurrentFolderExactly) {
  // Capacity 3 reads entries 0 to 2, which are "/a/", "" and "/b/". The blank one is skipped, so
  // two items are shown and /c/ and /d/ never are.
  SettingsStore s = StoreWith("/a/\t\t/b/\t/c/\t/d/", 3);
  RebuildOutputFolderList(list, s, "/b/", QIcon());
  EXPECT_EQ(Items(), (std::vector<std::string>{"/a/", "/b/"}));  // entries 0..2, one empty
  EXPECT_EQ(list.currentText(), "/b/");

  // "/B/" has no exact match, so the first item is selected.
  RebuildOutputFolderList(list, s, "/B/", QIcon());  // case matters here
  EXPECT_EQ(list.currentIndex(), 0);
  RebuildOutputFolderList(list, s, "/zzz/", QIcon());
  EXPECT_EQ(list.currentIndex(), 0);
}

}  // namespace
}  // namespace rondix
