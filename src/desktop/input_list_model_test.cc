/*
 * Checks InputListModel on small InputLists: that each sortable column orders rows both ways, that
 * statuses from outcomes reach rows by key or by shown path and survive a Refresh, and that an
 * outcome rereads a file's size. Each test first calls fixture::TestApplication, since data() asks
 * QApplication for its style. Rows are read back in table order through KeyAt and StatusAt.
 */
#include "desktop/input_list_model.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/qt_app.h"

namespace rondix {
namespace {

// The keys in displayed order, which is how the tests see sorting.
std::vector<std::string> Keys(const InputListModel& model) {
  std::vector<std::string> keys;
  for (int row = 0; row < model.rowCount(); ++row) keys.push_back(model.KeyAt(row));
  return keys;
}

// A default-constructed table shared by all tests; the model reads it only at construction.
const StringTable strings;

// Two files listed as themselves, in subfolders "x/" and "y/", and a third whose shown path
// "/link/c.tga" differs from its key; by shown path they sort a, b, c.
InputList ThreeFiles() {
  return {
      {"/in/b.tga", {"x/", ""}}, {"/in/a.tga", {"y/", ""}}, {"/real/c.tga", {"", "/link/c.tga"}}};
}

TEST(InputListModel, SortsByEachColumnBothWays) {
  fixture::TestApplication();
  struct Case {
    int column;
    Qt::SortOrder order;
    std::vector<std::string> keys;
  };
  // By subfolder, "" < "x/" < "y/" puts c, b, a ascending; each descending case is the exact
  // reverse because no two rows tie on the column.
  const Case cases[] = {
      {InputListModel::kName, Qt::AscendingOrder, {"/in/a.tga", "/in/b.tga", "/real/c.tga"}},
      {InputListModel::kName, Qt::DescendingOrder, {"/real/c.tga", "/in/b.tga", "/in/a.tga"}},
      {InputListModel::kSubfolder, Qt::AscendingOrder, {"/real/c.tga", "/in/b.tga", "/in/a.tga"}},
      {InputListModel::kSubfolder, Qt::DescendingOrder, {"/in/a.tga", "/in/b.tga", "/real/c.tga"}},
  };
  for (const Case& c : cases) {
    InputListModel model(strings);
    model.Refresh(ThreeFiles());
    model.sort(c.column, c.order);
    EXPECT_EQ(Keys(model), c.keys) << c.column << " " << c.order;
  }
}

TEST(InputListModel, StatusesFollowOutcomesAndSurviveARefresh) {
  fixture::TestApplication();
  InputListModel model(strings);
  model.Refresh(ThreeFiles());
  ASSERT_EQ(model.rowCount(), 3);
  // Row 2 is c in name order, and it shows the second path of its entry, not its key.
  EXPECT_EQ(model.data(model.index(2, InputListModel::kName), Qt::DisplayRole).toString(),
            "/link/c.tga");
  EXPECT_EQ(model.data(model.index(0, InputListModel::kSubfolder), Qt::DisplayRole).toString(),
            "y/");

  // A run names a file as it was shown; both names reach the row.
  model.SetStatus("/link/c.tga", StatusOfOutcome(false, false), "not a TGA file");
  // (true, false) gives Converted, (false, true) below gives UpToDate, and (false, false) above
  // gave Failed.
  model.SetStatus("/in/a.tga", StatusOfOutcome(true, false));
  model.SetStatus("/in/b.tga", StatusOfOutcome(false, true));
  // a is already Converted, so this Converting is dropped; only a Waiting row can start.
  model.SetStatus("/in/a.tga", InputStatus::Converting);  // a late word of its start
  EXPECT_EQ(model.StatusAt(0), InputStatus::Converted);
  EXPECT_EQ(model.StatusAt(1), InputStatus::UpToDate);
  EXPECT_EQ(model.StatusAt(2), InputStatus::Failed);
  EXPECT_EQ(model.data(model.index(2, InputListModel::kStatus), Qt::ToolTipRole).toString(),
            "not a TGA file");
  // A converted row has no reason tooltip on its status cell.
  EXPECT_FALSE(model.data(model.index(0, InputListModel::kStatus), Qt::ToolTipRole).isValid());
  // The failed file is reported by its key even though its status arrived under its shown path.
  EXPECT_EQ(model.FailedKeys(), std::vector<std::string>{"/real/c.tga"});
  // A failed row shows an icon and a colour besides its word; the others neither.
  for (const int role : {int(Qt::DecorationRole), int(Qt::ForegroundRole)}) {
    EXPECT_TRUE(model.data(model.index(2, InputListModel::kStatus), role).isValid()) << role;
    EXPECT_FALSE(model.data(model.index(0, InputListModel::kStatus), role).isValid()) << role;
  }
  EXPECT_EQ(model.FailureText(), "/link/c.tga: not a TGA file\n");

  // A file taken out loses its row; the others keep their status; a new one waits.
  InputList fewer = ThreeFiles();
  fewer.erase("/in/b.tga");
  fewer["/in/d.tga"] = {};
  model.Refresh(fewer);
  // b is gone and d, with an empty entry, is new; by shown path the order is a, d, then c under
  // /link/.
  EXPECT_EQ(Keys(model), (std::vector<std::string>{"/in/a.tga", "/in/d.tga", "/real/c.tga"}));
  EXPECT_EQ(model.StatusAt(0), InputStatus::Converted);
  EXPECT_EQ(model.StatusAt(1), InputStatus::Waiting);
  EXPECT_EQ(model.StatusAt(2), InputStatus::Failed);

  // After a reset no row is failed, so no keys remain.
  model.ResetStatuses();
  EXPECT_TRUE(model.FailedKeys().empty());
}

// A file mended after it failed (Retry Failed) shows its new size with its new outcome.
TEST(InputListModel, AnOutcomeShowsTheFilesSizeNow) {
  fixture::TestApplication();
  const std::string path = testing::TempDir() + "rondix-model-size.tga";
  // Writes 10 bytes, truncating any file left by an earlier run.
  std::ofstream(path, std::ios::binary) << std::string(10, 'x');
  InputListModel model(strings);
  model.Refresh({{path, {}}});
  const QModelIndex size = model.index(0, InputListModel::kSize);
  EXPECT_EQ(model.data(size, Qt::DisplayRole).toString(), "10 B");
  // The outcome rereads the size, still 10 bytes.
  model.SetStatus(path, InputStatus::Failed, "pixel data truncated");
  std::ofstream(path, std::ios::binary) << std::string(300, 'x');
  // Ignored: the row is Failed, not Waiting, and a start never rereads the size anyway, so the new
  // 300 bytes stay unseen.
  model.SetStatus(path, InputStatus::Converting);
  EXPECT_EQ(model.data(size, Qt::DisplayRole).toString(), "10 B");
  model.SetStatus(path, InputStatus::Converted);
  // The Converted outcome rereads it: 300 bytes, under 1024, shows in bytes.
  EXPECT_EQ(model.data(size, Qt::DisplayRole).toString(), "300 B");
  std::remove(path.c_str());
}

}  // namespace
}  // namespace rondix
