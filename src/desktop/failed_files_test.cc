/*
 * Shows the failed-files dialog with a short line and a long one. It checks that wrapping leaves
 * nothing to scroll to sideways and that the text copies back with one line per entry.
 */
#include "desktop/failed_files.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "support/qt_app.h"

namespace rondix {
namespace {

TEST(FailedFilesDialog, LongLinesWrapAtTheDefaultWidthAndCopyWhole) {
  fixture::TestApplication();
  StringTable strings;
  // Well over a hundred characters without a space before the colon, so the line must also break
  // inside the path.
  const std::string longLine = "/" + std::string(60, 'p') + "/" + std::string(60, 'q') +
                               "/picture.tga: the file ends before its pixels do";
  const std::vector<std::string> lines = {"/a.tga: not a TGA file", longLine};
  FailedFilesDialog dialog(nullptr, strings, lines);
  dialog.show();
  // Lets the shown dialog lay out, so the scroll bar's range is set.
  QApplication::processEvents();
  // Nothing to scroll to sideways: the whole reason shows.
  EXPECT_EQ(dialog.list()->horizontalScrollBar()->maximum(), 0);
  // Wrapping adds no breaks to the text itself.
  EXPECT_EQ(dialog.list()->toPlainText().toStdString(), lines[0] + "\n" + longLine);
}

}  // namespace
}  // namespace rondix
