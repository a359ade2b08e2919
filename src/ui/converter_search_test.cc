/*
 * Tests the extension cleaning and the converter search window under a Qt application. The fixture
 * records warnings and opened targets in vectors, so each test checks exactly what the window
 * asked for. The tests cover the window's layout and initial focus. They check that a search opens
 * the find address and accepts, that an empty field warns and leaves the window and its texts
 * unchanged, and that Return searches while Escape rejects without opening anything.
 */
#include "ui/converter_search.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "core/product.h"
#include "support/qt_app.h"

namespace rondix {
namespace {

// The last case holds twelve two-byte characters, which use up the 12-character limit, so "png" is
// cut off and nothing remains.
TEST(CleanSearchExtensionTest, LowerCaseFirstTwelveCharactersThenLettersAndDigits) {
  struct Case {
    const char* text;
    const char* cleaned;
  } cases[] = {
      {"J-P-E-G", "jpeg"},
      {".tga", "tga"},
      {"bmp!", "bmp"},
      {"abcdefghijklmnopqrst", "abcdefghijkl"},  // 20 letters keep 12
      {"--", ""},
      {"", ""},
      {"a-b-c-d-e-f-g-h", "abcdef"},  // cut before the stripping
      {"  Png ", "png"},
      {"Mp3", "mp3"},
      {"\xC3\x84\xC3\x96\xC3\xBC"
       "12",
       "12"},  // non-ASCII letters go; each counts as one
      {"\xC3\x9C\xC3\x9C\xC3\x9C\xC3\x9C\xC3\x9C\xC3\x9C\xC3\x9C\xC3\x9C\xC3\x9C\xC3\x9C\xC3\x9C"
       "\xC3\x9C"
       "png",
       ""},
  };
  // Each failure message names the input, which tells a maintainer which case went wrong.
  for (const Case& c : cases) EXPECT_EQ(CleanSearchExtension(c.text), c.cleaned) << c.text;
}

class ConverterSearchTest : public ::testing::Test {
 protected:
  ConverterSearchTest() {
    fixture::TestApplication();
    dialogs.warning = [this](QWidget*, const std::string& text) { warnings.push_back(text); };
    dialogs.openExternal = [this](const std::string& target) { opened.push_back(target); };
  }

  // Only a press is sent, which is enough for both line-edit Return handling and dialog Escape
  // handling.
  static void Key(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
  }

  StringTable strings;
  ProjectState project;
  DesktopDialogs dialogs;
  std::vector<std::string> warnings;
  std::vector<std::string> opened;
};

TEST_F(ConverterSearchTest, LaidOutWithTheFocusInFrom) {
  ConverterSearch window(nullptr, strings, project, dialogs);
  window.show();
  window.activateWindow();
  QApplication::processEvents();
  EXPECT_EQ(window.windowTitle(), "Find a File Converter");
  EXPECT_EQ(window.size(), QSize(370, 60));
  EXPECT_TRUE(fixture::FixedWithCloseBoxOnly(window));
  EXPECT_EQ(window.fromField()->geometry(), QRect(50, 20, 80, 20));
  EXPECT_EQ(window.toField()->geometry(), QRect(180, 20, 80, 20));
  EXPECT_EQ(window.searchButton()->geometry(), QRect(280, 18, 80, 25));
  EXPECT_EQ(window.searchButton()->text(), "Search");
  EXPECT_TRUE(window.searchButton()->isDefault());
  // The window was shown and activated first, because focusWidget reports the constructor's
  // setFocus only after that.
  EXPECT_EQ(window.focusWidget(), window.fromField());
}

// Each case builds a new window but shares the fixture's project, so the project keeps only the
// last case's extensions.
TEST_F(ConverterSearchTest, SearchOpensTheFindPageAndCloses) {
  const std::string site(kMakerSite);
  struct Case {
    const char* from;
    const char* to;
    std::string address;
  } cases[] = {
      {"J-P-E-G", "png", site + "/find/jpeg-png/"},
      {".tga", "bmp!", site + "/find/tga-bmp/"},
      {"abcdefghijklmnopqrst", "TIFF", site + "/find/abcdefghijkl-tiff/"},
  };
  for (const Case& c : cases) {
    // The list is cleared for each case, so each case's expectation holds exactly one address.
    opened.clear();
    ConverterSearch window(nullptr, strings, project, dialogs);
    window.show();
    window.fromField()->setText(c.from);
    window.toField()->setText(c.to);
    window.searchButton()->click();
    EXPECT_EQ(opened, std::vector<std::string>{c.address}) << c.from;
    EXPECT_FALSE(window.isVisible()) << c.from;
    EXPECT_EQ(window.result(), QDialog::Accepted) << c.from;
  }
  // These values come from the third case, "abcdefghijklmnopqrst" and "TIFF", after cleaning.
  EXPECT_EQ(project.searchFrom, "abcdefghijkl");
  EXPECT_EQ(project.searchTo, "tiff");
  EXPECT_TRUE(warnings.empty());
}

TEST_F(ConverterSearchTest, NothingLeftWarnsAndKeepsTheWindowAsItWas) {
  // "--" cleans to empty just as "" does, so each pair leaves at least one side empty.
  for (auto [from, to] : {std::pair{"--", "png"}, {"jpg", ""}, {"", ""}}) {
    warnings.clear();
    ConverterSearch window(nullptr, strings, project, dialogs);
    window.show();
    window.fromField()->setText(from);
    window.toField()->setText(to);
    window.searchButton()->click();
    // The warning text comes from the default string table's "Empty extensions" entry.
    EXPECT_EQ(warnings, std::vector<std::string>{"Please, fill all required fields and try again!"})
        << from << "|" << to;
    EXPECT_TRUE(window.isVisible());
    // The fields keep the typed text, not the cleaned form stored in the project.
    EXPECT_EQ(window.fromField()->text(), from);
    EXPECT_EQ(window.toField()->text(), to);
  }
  EXPECT_TRUE(opened.empty());
}

TEST_F(ConverterSearchTest, ReturnSearchesAndEscapeCloses) {
  {
    ConverterSearch window(nullptr, strings, project, dialogs);
    window.show();
    window.fromField()->setText("gif");
    window.toField()->setText("png");
    // QLineEdit passes Return on to the dialog, which clicks the default Search button.
    Key(window.toField(), Qt::Key_Return);
    EXPECT_EQ(opened, std::vector<std::string>{std::string(kMakerSite) + "/find/gif-png/"});
    EXPECT_FALSE(window.isVisible());
  }
  opened.clear();
  {
    ConverterSearch window(nullptr, strings, project, dialogs);
    window.show();
    window.fromField()->setText("gif");
    window.toField()->setText("png");
    // Escape reaches QDialog's rejection, which AboutBox-style forwarding does not override here,
    // so the result is Rejected.
    Key(window.fromField(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_TRUE(opened.empty());
  }
}

}  // namespace
}  // namespace rondix
