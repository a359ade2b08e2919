/*
 * Runs ParseUriList over a table of lists, each with the paths and others it must give. It also
 * checks which formats ReadDroppedItems reads from mime data: a URI list, GNOME's copied files, or
 * plain text alone.
 */
#include "desktop/dropped_items.h"

#include <gtest/gtest.h>

#include <QMimeData>

#include "support/qt_app.h"

namespace rondix {
namespace {

// One case: a name printed on failure, the list text, and the expected paths and others in order.
struct UriCase {
  const char* name;
  std::string list;
  std::vector<std::string> paths;
  std::vector<std::string> others;
};

TEST(ParseUriList, ReadsLocalPathsByteForByteAndKeepsTheRestAsGiven) {
  const UriCase cases[] = {
      {"plain", "file:///pics/a.tga\r\n", {"/pics/a.tga"}, {}},
      {"percent-encoded", "file:///pics/my%20pic%25.tga", {"/pics/my pic%.tga"}, {}},
      {"not UTF-8", "file:///pics/b%E9.tga\n", {"/pics/b\xE9.tga"}, {}},
      {"raw bytes", "file:///pics/b\xE9.tga\n", {"/pics/b\xE9.tga"}, {}},
      {"localhost and one slash", "file://localhost/a.tga\nFILE:/b.tga", {"/a.tga", "/b.tga"}, {}},
      {"folder", "file:///pics/more/", {"/pics/more/"}, {}},
      {"comments and blank lines",
       "# from a file manager\r\n\r\n  file:///a.tga  \r\n",
       {"/a.tga"},
       {}},
      {"broken escape stays", "file:///a%zz%4.tga", {"/a%zz%4.tga"}, {}},
      {"web address", "https://example.com/x.tga", {}, {"https://example.com/x.tga"}},
      {"another machine", "file://faraway.example/x.tga", {}, {"file://faraway.example/x.tga"}},
      {"a zero byte names no file", "file:///a%00b.tga", {}, {"file:///a%00b.tga"}},
      {"several",
       "file:///a.tga\nhttp://h/b.tga\nfile:///c.tga",
       {"/a.tga", "/c.tga"},
       {"http://h/b.tga"}},
  };
  // EXPECT lets every case run after a failure, and the case name tells which one failed.
  for (const UriCase& c : cases) {
    const DroppedItems items = ParseUriList(c.list);
    EXPECT_EQ(items.paths, c.paths) << c.name;
    // Both vectors are compared, so a line sorted into the wrong one fails the case.
    EXPECT_EQ(items.others, c.others) << c.name;
  }
}

TEST(ReadDroppedItems, TakesTheUriListOrGnomesCopiedFilesAndNothingElse) {
  fixture::TestApplication();
  QMimeData uris;
  uris.setData(QStringLiteral("text/uri-list"), QByteArray("file:///p/b%E9.tga\r\n"));
  // The plain text is only there to show that the URI list is read in its place.
  uris.setText(QStringLiteral("/p/ignored.tga"));
  EXPECT_EQ(ReadDroppedItems(uris).paths, std::vector<std::string>{"/p/b\xE9.tga"});

  QMimeData gnome;
  gnome.setData(QStringLiteral("x-special/gnome-copied-files"),
                QByteArray("copy\nfile:///p/a.tga\nfile:///p/more"));
  EXPECT_EQ(ReadDroppedItems(gnome).paths, (std::vector<std::string>{"/p/a.tga", "/p/more"}));

  QMimeData text;
  text.setText(QStringLiteral("/p/a.tga"));
  // Plain text alone is not taken as a path.
  EXPECT_TRUE(ReadDroppedItems(text).empty());
}

}  // namespace
}  // namespace rondix
