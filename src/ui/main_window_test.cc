#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QWindow>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "desktop/input_choice.h"
#include "desktop/progress_window.h"
#include "support/qt_app.h"
#include "support/solid_picture.h"
#include "support/tga_writer.h"
#include "support/write_hold.h"
#include "ui/elided_label.h"
#include "ui/image_sets.h"
#include "ui/preferences_dialog.h"
#include "ui/theme_loader.h"
#include "ui/zip_writer.h"

namespace rondix {
namespace {

// Lets `writes` files through `hold` and holds the next; false when the run ended first.
bool HoldAfter(fixture::WriteHold& hold, int writes) {
  for (int i = 0; i < writes; ++i) {
    if (!hold.WaitUntilReached()) return false;
    hold.Release();
  }
  return hold.WaitUntilReached();
}

using fixture::ScratchFolder;

bool FileExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// `count` one-pixel pictures in `dir`, named 100.tga, 101.tga, ...; none when one cannot be
// written.
std::vector<std::string> Pictures(const ScratchFolder& dir, int count) {
  std::vector<std::string> files;
  for (int i = 0; i < count; ++i) {
    files.push_back(dir.File(std::to_string(100 + i) + ".tga"));
    if (!fixture::WriteTga(files.back(), fixture::OnePixel())) return {};
  }
  return files;
}

class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() {
    fixture::TestApplication();
    ResetSettings(settings, false);
    LoadBuiltInImages(images, ToolbarIconPixels(settings.Int(setting::kUiSize)));
    dialogs.warning = [this](QWidget*, const std::string& text) { warnings.push_back(text); };
    dialogs.openExternal = [this](const std::string& target) { opened.push_back(target); };
    dialogs.openWatched = [this](const std::string& path, const std::function<void()>& failed) {
      opened.push_back(path);
      if (noBrowser) failed();
    };
    dialogs.openFiles = [](QWidget*, const QString&, const QString&, const QStringList&) {
      return QStringList();
    };
    dialogs.chooseFolder = [](QWidget*, const QString&, const QString&) { return QString(); };
  }

  MainWindow& Open() {
    window = std::make_unique<MainWindow>(ctx);
    window->FinishStartUp();
    QApplication::processEvents();  // the relayout posted at start-up
    return *window;
  }

  bool Drop(const QList<QUrl>& urls, const QString& text = {}) {
    QMimeData mime;
    if (!urls.isEmpty()) mime.setUrls(urls);
    if (!text.isEmpty()) mime.setText(text);
    // As the desktop delivers it: the drop goes to the widget that accepted the enter.
    QDragEnterEvent enter(QPoint(30, 30), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    const bool accepted = enter.isAccepted();
    QDropEvent drop(QPointF(30, 30), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    if (accepted) QApplication::sendEvent(window.get(), &drop);
    return accepted;
  }

  // Runs `trigger` and closes the modal window it opens, once `inside` has looked at it.
  // Returns that window's title; empty when none opened.
  QString TitleOfModal(const std::function<void()>& trigger,
                       const std::function<void(QWidget*)>& inside = {}) {
    auto title = std::make_shared<QString>();
    QTimer::singleShot(0, window.get(), [title, inside] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) return;
      *title = modal->windowTitle();
      if (inside) inside(modal);
      modal->close();
    });
    trigger();
    QApplication::processEvents();  // the timer, when nothing opened
    return *title;
  }

  QString TitleText(std::string_view group) const {
    return QString::fromUtf8(strings.GetText(group, "Title"));
  }

  // The item whose text, without its mnemonic mark, is `text`.
  QAction* MenuAction(const QString& text) {
    for (QAction* menu : window->menuBar()->actions()) {
      for (QAction* item : menu->menu()->actions()) {
        if (QString(item->text()).remove(QLatin1Char('&')) == text) return item;
      }
    }
    return nullptr;
  }

  // The picture an icon shows at 16 pixels, comparable with the set's picture.
  static QImage IconImage(const QIcon& icon) {
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
  }
  QImage MenuPicture(std::string_view name) const {
    return MenuIcon(images, name).convertToFormat(QImage::Format_ARGB32);
  }

  SettingsStore settings;
  Project project;
  StringTable strings;
  DesktopDialogs dialogs;
  ImageSets images;
  DesktopContext ctx{settings, project, strings, dialogs, images, {}};
  std::unique_ptr<MainWindow> window;
  std::vector<std::string> warnings;
  std::vector<std::string> opened;
  bool noBrowser = false;  // the opener of local files fails
};

TEST_F(MainWindowTest, StretchesFieldsAndMovesButtonsWithTheWidthOnly) {
  MainWindow& w = Open();
  for (int width : {510, 777}) {
    w.resize(width, 400);
    QApplication::processEvents();
    EXPECT_EQ(w.height(), kMainWindowHeight) << width;
    EXPECT_EQ(w.width(), width);
    EXPECT_EQ(w.panel()->geometry(), QRect(0, 0, width, w.centralWidget()->height() - 40));
    EXPECT_EQ(w.inputField()->geometry(), QRect(10, 20, width - 160, 20));
    EXPECT_EQ(w.outputFolders()->geometry(), QRect(10, 60, width - 160, 21));
    EXPECT_EQ(w.outputFormats()->geometry(), QRect(10, 100, width - 160, 21));
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(w.fieldButton(i)->geometry(), QRect(width - 146, 19 + 40 * i, 24, 24)) << i;
    }
    EXPECT_EQ(w.convertButton()->geometry(), QRect(width - 110, 20, 100, 100));
  }
  w.resize(300, 100);  // below the minimum width
  QApplication::processEvents();
  EXPECT_EQ(w.width(), kMainWindowMinWidth);
  EXPECT_EQ(w.height(), kMainWindowHeight);
}

TEST_F(MainWindowTest, StartsWithTitleFormatListAndEmptyFolderItem) {
  settings.SetText(setting::kRecentOutFolders, "");
  MainWindow& w = Open();
  EXPECT_EQ(w.windowTitle(), "Pelloran TGA to PNG 2.9");
  ASSERT_EQ(w.outputFormats()->count(), 1);
  EXPECT_EQ(w.outputFormats()->itemText(0), "PNG (Portable Network Graphics)");
  EXPECT_EQ(w.outputFormats()->itemData(0).toInt(), 0);
  EXPECT_EQ(w.outputFormats()->currentIndex(), 0);
  EXPECT_EQ(w.outputFolders()->count(), 1);
  EXPECT_EQ(w.outputFolders()->currentText(), "");
  EXPECT_FALSE(w.convertButton()->icon().isNull());
  EXPECT_EQ(w.convertButton()->text(), "");
  EXPECT_EQ(w.statusField()->text(), "");

  // Choosing the format stores its extension, not the text shown.
  settings.SetText(setting::kOutputFormat, "jpg");
  emit w.outputFormats()->activated(0);
  EXPECT_EQ(settings.Text(setting::kOutputFormat), "png");

  // A stored format the program cannot write still leaves one selected.
  settings.SetText(setting::kOutputFormat, "jpg");
  EXPECT_EQ(Open().outputFormats()->currentIndex(), 0);
}

TEST_F(MainWindowTest, ToolbarIconsFollowUiSize) {
  for (auto [uiSize, pixels] :
       {std::pair{0, 16}, {1, 24}, {2, 32}, {3, 48}, {4, 64}, {9, 16}, {-1, 16}}) {
    settings.SetInt(setting::kUiSize, uiSize);
    MainWindow& w = Open();
    EXPECT_EQ(w.mainToolbar()->iconSize(), QSize(pixels, pixels)) << uiSize;
  }
}

QUrl Local(const std::string& path) { return QUrl::fromLocalFile(QString::fromStdString(path)); }

TEST_F(MainWindowTest, DropAddsEveryFileAndFolder) {
  ScratchFolder dir;
  ASSERT_EQ(mkdir(dir.File("more").c_str(), 0755), 0);
  ASSERT_TRUE(fixture::WriteTga(dir.File("a.tga"), fixture::OnePixel()));
  ASSERT_TRUE(fixture::WriteTga(dir.File("b.tga"), fixture::OnePixel()));
  ASSERT_TRUE(fixture::WriteTga(dir.File("c.png"), fixture::OnePixel()));
  ASSERT_TRUE(fixture::WriteTga(dir.File("more/d.tga"), fixture::OnePixel()));
  MainWindow& w = Open();

  // One file: as always, its path in the field.
  Drop({Local(dir.File("a.tga"))});
  EXPECT_EQ(w.inputField()->text().toStdString(), dir.File("a.tga"));
  ASSERT_EQ(project.inputs.size(), 1u);
  EXPECT_EQ(project.state.currentOutputFolder, dir.path() + "/");
  EXPECT_EQ(w.outputFolders()->currentText().toStdString(), dir.path() + "/");

  // Files and a folder are added to the file there is; the refused file is left out.
  Drop({Local(dir.File("b.tga")), Local(dir.File("c.png")), Local(dir.File("more"))});
  EXPECT_EQ(w.inputField()->text().toStdString(), dir.File("a.tga") + " (+2 more)");
  std::vector<std::string> inputs;
  for (const auto& [path, entry] : project.inputs) inputs.push_back(path);
  EXPECT_EQ(inputs, (std::vector<std::string>{dir.File("a.tga"), dir.File("b.tga"),
                                              dir.File("more/d.tga")}));
  EXPECT_EQ(w.inputModel()->rowCount(), 3);
  // What is listed already is not listed twice.
  Drop({Local(dir.File("b.tga"))});
  EXPECT_EQ(project.inputs.size(), 3u);
  EXPECT_EQ(w.inputModel()->rowCount(), 3);

  // On an empty list a folder alone shows its path.
  w.RunCommand(Command::New);
  Drop({Local(dir.File("more"))});
  EXPECT_EQ(w.inputField()->text().toStdString(), dir.File("more"));

  // Text, only refused or missing files, or a web address: nothing changes.
  EXPECT_FALSE(Drop({}, QStringLiteral("/some/text.tga")));
  Drop({Local(dir.File("c.png"))});
  Drop({Local(dir.File("gone.tga"))});
  Drop({QUrl(QStringLiteral("https://example.com/x.tga"))});
  EXPECT_EQ(w.inputField()->text().toStdString(), dir.File("more"));
  EXPECT_EQ(project.inputs.size(), 1u);
  EXPECT_TRUE(warnings.empty());
  // ... but the status bar says what was not taken, web addresses too.
  EXPECT_EQ(w.statusField()->text().toStdString(),
            "Not taken (missing, empty or not a TGA file): https://example.com/x.tga");
  Drop({Local(dir.File("gone.tga"))});
  EXPECT_EQ(w.statusField()->text().toStdString(),
            "Not taken (missing, empty or not a TGA file): " + dir.File("gone.tga"));
}

TEST_F(MainWindowTest, ALongStatusLineIsCutInItsMiddleAndWholeInItsTooltip) {
  MainWindow& w = Open();
  w.show();
  const int width = w.width();
  const std::string folder = "/" + std::string(30, 'f') + "/" + std::string(30, 'g') + "/";
  Drop({Local(folder + "gone.tga"), Local(folder + "other.tga")});
  QApplication::processEvents();
  auto* status = qobject_cast<ElidedLabel*>(w.statusField());
  ASSERT_NE(status, nullptr);
  const QString whole = QStringLiteral("Not taken (missing, empty or not a TGA file): ") +
                        QString::fromStdString(folder) + QStringLiteral("gone.tga (+1 more)");
  EXPECT_EQ(status->text(), whole);
  EXPECT_EQ(w.width(), width);  // the window is not widened for it
  const QString shown = status->shownText();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("Not taken"))) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(QStringLiteral("gone.tga (+1 more)"))) << shown.toStdString();
  EXPECT_LE(status->fontMetrics().horizontalAdvance(shown), status->contentsRect().width());
  EXPECT_EQ(status->cutText(), whole);
  // A short one shows whole, with no tooltip.
  status->setText(QStringLiteral("Ready"));
  EXPECT_EQ(status->shownText(), QStringLiteral("Ready"));
  EXPECT_EQ(status->cutText(), QString());
}

TEST_F(MainWindowTest, NewEmptiesTheFieldsAndResetsTheProject) {
  ScratchFolder dir;
  ASSERT_TRUE(fixture::WriteTga(dir.File("a.tga"), fixture::OnePixel()));
  settings.SetText(setting::kRecentOutFolders, "/x/\t/y/");
  MainWindow& w = Open();
  Drop({QUrl::fromLocalFile(QString::fromStdString(dir.File("a.tga")))});
  ASSERT_FALSE(w.inputField()->text().isEmpty());
  project.state.fileCounter = 7;

  MenuAction("New\tCtrl+N")->trigger();
  EXPECT_EQ(w.inputField()->text(), "");
  EXPECT_EQ(w.outputFolders()->currentText(), "");
  EXPECT_EQ(w.outputFolders()->count(), 3);  // the folders stay to choose from
  EXPECT_TRUE(project.inputs.empty());
  EXPECT_EQ(project.state.currentOutputFolder, "");
  EXPECT_EQ(project.state.fileCounter, 1);

  // Picking a listed folder makes it the output folder.
  w.outputFolders()->setCurrentIndex(2);
  emit w.outputFolders()->activated(2);
  EXPECT_EQ(project.state.currentOutputFolder, "/y/");
}

TEST_F(MainWindowTest, MenuCommandsReachTheirActions) {
  MainWindow& w = Open();
  int fetched = 0;
  ctx.updates.fetch = [&] {
    ++fetched;
    return std::string();  // a failed check, whose box is not set
  };

  MenuAction("User Manual...\tF1")->trigger();
  MenuAction("Send Feedback")->trigger();
  MenuAction("Visit the Program's Homepage")->trigger();
  // The build folder's copy of the manual, beside the test program.
  const std::string manual = project.state.programFolder + "doc/manual.html";
  EXPECT_EQ(opened,
            (std::vector<std::string>{
                manual, "mailto:support@pelloran.com?subject=Pelloran TGA to PNG 2.9 Feedback",
                "https://www.pelloran.com/rondix/"}));

  // The program's own windows open modally over the window, the preferences on the page
  // asked for.
  int page = -1;
  auto pageShown = [&](QWidget* modal) {
    if (auto* dialog = qobject_cast<PreferencesDialog*>(modal)) page = dialog->currentPage();
  };
  EXPECT_EQ(TitleOfModal([&] { MenuAction("Preferences...")->trigger(); }, pageShown),
            TitleText("Preferences"));
  EXPECT_EQ(page, 0);
  // Output Format Options
  EXPECT_EQ(TitleOfModal([&] { w.fieldButton(2)->click(); }, pageShown), TitleText("Preferences"));
  EXPECT_EQ(page, 3);
  EXPECT_EQ(TitleOfModal([&] { MenuAction("About...")->trigger(); }), TitleText("About"));
  EXPECT_EQ(TitleOfModal([&] { MenuAction("Find a File Converter...")->trigger(); }),
            TitleText("Custom-Converter"));
  MenuAction("Check For a New Version")->trigger();
  EXPECT_EQ(fetched, 1);

  // Convert with nothing chosen warns, from the menu as from the big button.
  MenuAction("Convert\tF5")->trigger();
  w.convertButton()->click();
  EXPECT_EQ(warnings.size(), 2u);
  EXPECT_EQ(w.statusField()->text(), "Conversion stopped");
  // New starts without the last run's word.
  MenuAction("New\tCtrl+N")->trigger();
  EXPECT_EQ(w.statusField()->text(), "");

  MenuAction("Exit\tAlt+X")->trigger();
  EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindowTest, MenusToolbarAndFieldButtonsInTheirOrder) {
  MainWindow& w = Open();
  struct Item {
    const char* text;  // "-" for a separator
    const char* icon;
  };
  // Each text with its mnemonic: the first free word start of its menu.
  const std::vector<std::pair<QString, std::vector<Item>>> menus = {
      {"&File",
       {{"&New\tCtrl+N", "New"},
        {"-", ""},
        {"&Add Input File...", "Add"},
        {"Add &Input Folder...", "AddFolder"},
        {"&Select Output Folder...", "OutFolder"},
        {"-", ""},
        {"&Exit\tAlt+X", "Exit"}}},
      {"&Converter",
       {{"&Convert\tF5", "Convert"},
        {"-", ""},
        {"&Find a File Converter...", "CustomConverter"},
        {"-", ""},
        {"&Preferences...", "Preferences"}}},
      {"&View", {{"&Preview\tF6", ""}}},
      {"&Help",
       {{"&User Manual...\tF1", "Help"},
        {"-", ""},
        {"&Send Feedback", "Email"},
        {"&Visit the Program's Homepage", "Web"},
        {"&Check For a New Version", "Updates"},
        {"-", ""},
        {"&About...", "About"}}},
  };
  const QList<QAction*> titles = w.menuBar()->actions();
  ASSERT_EQ(titles.size(), static_cast<qsizetype>(menus.size()));
  for (size_t m = 0; m < menus.size(); ++m) {
    const auto at = static_cast<qsizetype>(m);
    EXPECT_EQ(titles[at]->text(), menus[m].first);
    const QList<QAction*> items = titles[at]->menu()->actions();
    ASSERT_EQ(items.size(), static_cast<qsizetype>(menus[m].second.size())) << m;
    for (qsizetype i = 0; i < items.size(); ++i) {
      const Item& want = menus[m].second[static_cast<size_t>(i)];
      if (std::string_view(want.text) == "-") {
        EXPECT_TRUE(items[i]->isSeparator()) << m << " " << i;
        continue;
      }
      EXPECT_EQ(items[i]->text(), QString::fromUtf8(want.text));
      if (*want.icon == '\0') continue;  // drawn by the program, not taken from the theme
      EXPECT_EQ(IconImage(items[i]->icon()), MenuPicture(want.icon)) << want.text;
    }
  }

  std::vector<QString> toolbar;
  for (QAction* action : w.mainToolbar()->actions()) {
    toolbar.push_back(action->isSeparator() ? QStringLiteral("-") : action->toolTip());
  }
  EXPECT_EQ(toolbar,
            (std::vector<QString>{
                "New", "Add Input File...", "Add Input Folder...", "Select Output Folder...", "-",
                "Preferences...", "-", "Convert", "-", "User Manual...", "Send Feedback",
                "Visit the Program's Homepage", "Check For a New Version", "-", "Preview"}));
  const char* fieldIcons[] = {"Add", "OutFolder", "OutFormat"};
  const char* fieldTips[] = {"Add Input File...", "Select Output Folder...", "Options..."};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(w.fieldButton(i)->toolTip(), fieldTips[i]);
    EXPECT_EQ(IconImage(w.fieldButton(i)->icon()), MenuPicture(fieldIcons[i])) << i;
  }

  // The notice sits at (10, 190) below the menu bar whatever the toolbar's height.
  const QPoint notice = w.noticeLabel()->mapTo(&w, QPoint(0, 0));
  EXPECT_EQ(notice, QPoint(10, w.menuBar()->height() + kMainWindowHeight - 70));
  EXPECT_EQ(w.noticeLabel()->size(), QSize(350, 20));
  // The built-in Convert picture is shown at its own 64 pixels.
  EXPECT_EQ(w.convertButton()->iconSize(), QSize(64, 64));
}

TEST_F(MainWindowTest, WindowShortcutsRunTheirCommands) {
  ScratchFolder dir;
  ASSERT_TRUE(fixture::WriteTga(dir.File("a.tga"), fixture::OnePixel()));
  MainWindow& w = Open();
  std::map<QString, QShortcut*> byKeys;
  for (QShortcut* shortcut : w.findChildren<QShortcut*>()) {
    byKeys[shortcut->key().toString()] = shortcut;
    EXPECT_EQ(shortcut->context(), Qt::WindowShortcut);
  }
  ASSERT_EQ(byKeys.size(), 5u);
  ASSERT_TRUE(byKeys.count("Ctrl+N") && byKeys.count("Alt+X") && byKeys.count("F5") &&
              byKeys.count("F1") && byKeys.count("F6"));

  Drop({QUrl::fromLocalFile(QString::fromStdString(dir.File("a.tga")))});
  emit byKeys["Ctrl+N"]->activated();
  EXPECT_EQ(w.inputField()->text(), "");  // New
  const std::string manual = project.state.programFolder + "doc/manual.html";
  emit byKeys["F1"]->activated();
  EXPECT_EQ(opened, std::vector<std::string>{manual});
  EXPECT_TRUE(warnings.empty());
  // Without a browser a box says so and where the manual is.
  noBrowser = true;
  emit byKeys["F1"]->activated();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0],
            "The manual could not be opened: no program to show it (a web browser) was "
            "found.\r\n\r\nIt is here:\r\n" +
                manual);
  warnings.clear();
  emit byKeys["F5"]->activated();
  EXPECT_EQ(warnings.size(), 1u);  // Convert with no input
  emit byKeys["F6"]->activated();
  EXPECT_TRUE(settings.previewShown);  // Preview
  emit byKeys["Alt+X"]->activated();
  EXPECT_FALSE(w.isVisible());
}

using fixture::IsSolid;
using fixture::SolidPng;

TEST_F(MainWindowTest, RefreshFollowsTheIconSizeOrTheTheme) {
  ScratchFolder gfx;
  const std::string folder = gfx.path() + "/";
  // A theme with a large Convert picture, a menu folder icon and a 64-pixel toolbar icon.
  ASSERT_TRUE(
      WriteZip(gfx.File("t.zip"),
               {{"theme.cfg", "[Buttons]\r\nConvert=c.png\r\n[Icons]\r\nFavFolder=f\r\nNew=n\r\n"},
                {"c.png", SolidPng(Qt::red, 90)},
                {"f_16.png", SolidPng(Qt::blue, 16)},
                {"n_64.png", SolidPng(Qt::green, 64)}}));
  ctx.themes = {DiscoverThemes(folder), folder};
  settings.SetText(setting::kUiTheme, "t");
  settings.SetText(setting::kRecentOutFolders, "/a/\t/b/");
  MainWindow& w = Open();
  QMenuBar* menuBar = w.menuBar();

  // Icon size only: the toolbar is rebuilt at the new size, nothing else.
  settings.SetInt(setting::kUiSize, 4);
  project.state.uiRefreshRequest = 2;
  w.RefreshAfterPreferences(0);
  QApplication::processEvents();
  EXPECT_EQ(project.state.uiRefreshRequest, 0);
  EXPECT_EQ(w.mainToolbar()->iconSize(), QSize(64, 64));
  EXPECT_TRUE(IsSolid(ToolbarIcon(images, "New"), Qt::green, 64));
  EXPECT_FALSE(IsSolid(MenuIcon(images, "FavFolder"), Qt::blue, 16));
  EXPECT_EQ(w.menuBar(), menuBar);
  EXPECT_EQ(w.convertButton()->iconSize(), QSize(64, 64));

  // A new theme: every set, the menu bar, the Convert picture at its own size, list icons.
  project.state.uiRefreshRequest = 1;
  w.RefreshAfterPreferences(0);
  QApplication::processEvents();
  EXPECT_EQ(project.state.uiRefreshRequest, 0);
  EXPECT_NE(w.menuBar(), menuBar);
  EXPECT_EQ(w.convertButton()->iconSize(), QSize(90, 90));
  EXPECT_TRUE(IsSolid(IconImage(w.outputFolders()->itemIcon(0)), Qt::blue, 16));

  // The folder list is refilled only when its length differs from "Out Folders Number".
  ASSERT_TRUE(WriteZip(gfx.File("t.zip"), {{"theme.cfg", "[Buttons]\r\nConvert=c.png\r\n"},
                                           {"c.png", SolidPng(Qt::yellow, 40)}}));
  w.RunCommand(Command::New);
  settings.SetInt(setting::kOutFoldersNumber, 2);
  w.RefreshAfterPreferences(0);
  EXPECT_EQ(w.outputFolders()->currentText(), "");
  settings.SetInt(setting::kOutFoldersNumber, 5);
  w.RefreshAfterPreferences(0);
  EXPECT_EQ(w.outputFolders()->currentText(), "/a/");
  EXPECT_TRUE(IsSolid(ButtonImage(images, "Convert"), Qt::red, 90));  // no request, no reload
}

// Tab leaves the list for the next control instead of walking its cells.
TEST_F(MainWindowTest, TabLeavesTheInputList) {
  ScratchFolder dir;
  const std::vector<std::string> files = Pictures(dir, 2);
  ASSERT_FALSE(files.empty());
  MainWindow& w = Open();
  w.show();
  w.ReceiveInputs(files);
  QApplication::processEvents();
  QApplication::setActiveWindow(&w);
  QTableView& view = *w.inputView();
  view.setFocus();
  view.setCurrentIndex(w.inputModel()->index(0, 0));
  ASSERT_TRUE(view.hasFocus());
  QTest::keyClick(&view, Qt::Key_Tab);
  EXPECT_FALSE(view.hasFocus());
}

TEST_F(MainWindowTest, AltAndTheUnderlinedLetterOpenAMenuFromTheInputField) {
  MainWindow& w = Open();
  QApplication::setActiveWindow(&w);
  w.inputField()->setFocus();
  QTest::keyClick(w.inputField(), Qt::Key_F, Qt::AltModifier);
  QMenu* file = w.menuBar()->actions().front()->menu();
  EXPECT_TRUE(file->isVisible());
  EXPECT_EQ(w.inputField()->text(), "");  // no "f" typed
  file->close();
}

// WCAG contrast of two colours: (lighter + 0.05) / (darker + 0.05) of their luminance.
double Contrast(const QColor& a, const QColor& b) {
  auto luminance = [](const QColor& c) {
    auto linear = [](double v) {
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
  };
  const double x = luminance(a), y = luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

TEST_F(MainWindowTest, TheNoticeIsReadable) {
  MainWindow& w = Open();
  QLabel* notice = w.noticeLabel();
  const QPalette::ColorGroup group = notice->isEnabled() ? QPalette::Active : QPalette::Disabled;
  const QColor text = notice->palette().color(group, notice->foregroundRole());
  const QColor back = w.palette().color(QPalette::Active, QPalette::Window);
  EXPECT_GE(Contrast(text, back), 4.5)
      << text.name().toStdString() << " on " << back.name().toStdString();
}

TEST_F(MainWindowTest, AddInputFolderTakesTheChosenFolder) {
  ScratchFolder dir;
  ASSERT_EQ(mkdir(dir.File("in").c_str(), 0755), 0);
  ASSERT_TRUE(fixture::WriteTga(dir.File("in/a.tga"), fixture::OnePixel()));
  QString asked;
  dialogs.chooseFolder = [&](QWidget*, const QString& title, const QString&) {
    asked = title;
    return QString::fromStdString(dir.File("in"));
  };
  MainWindow& w = Open();
  MenuAction("Add Input Folder...")->trigger();
  EXPECT_EQ(asked, "Select Input Folder");
  EXPECT_EQ(w.inputField()->text().toStdString(), dir.File("in"));
  EXPECT_EQ(project.inputs.size(), 1u);
  EXPECT_EQ(w.outputFolders()->currentText().toStdString(), dir.File("in/"));
}

// Inputs handed over while a command's dialog is open wait for it to close; the window is
// free again when the command returns.
TEST_F(MainWindowTest, ReceivedInputsWaitForTheWindowToBeFree) {
  ScratchFolder dir;
  for (const char* name : {"a.tga", "b.tga", "c.tga", "d.png"}) {
    ASSERT_TRUE(fixture::WriteTga(dir.File(name), fixture::OnePixel()));
  }
  MainWindow& w = Open();
  QSignalSpy taken(&w, &MainWindow::inputsTaken);
  bool waitedInside = false;
  TitleOfModal([&] { MenuAction("About...")->trigger(); },
               [&](QWidget*) {
                 w.ReceiveInputs({dir.File("a.tga"), dir.File("b.tga")});
                 waitedInside = taken.isEmpty() && w.inputField()->text().isEmpty();
               });
  EXPECT_TRUE(waitedInside);
  EXPECT_EQ(taken.count(), 1);
  EXPECT_EQ(w.inputField()->text().toStdString(), dir.File("a.tga") + " (+1 more)");

  // A box that no command opened: taken once it has closed.
  QDialog box(&w);
  box.setModal(true);
  QTimer::singleShot(0, &box, [&] {
    w.ReceiveInputs({dir.File("c.tga")});
    EXPECT_EQ(taken.count(), 1);
    box.accept();
  });
  box.exec();
  fixture::ProcessEventsUntil([&] { return taken.count() >= 2; });
  ASSERT_EQ(taken.count(), 2);
  // Added to the inputs there are, not in their place.
  EXPECT_EQ(w.inputField()->text().toStdString(), dir.File("a.tga") + " (+2 more)");
  EXPECT_EQ(project.inputs.size(), 3u);

  // A start without files only brings the window forward.
  w.ReceiveInputs({});
  EXPECT_EQ(taken.count(), 3);
  EXPECT_EQ(project.inputs.size(), 3u);

  // A PNG or a missing path is named in the status bar, and the list stays as it was.
  w.ReceiveInputs({dir.File("d.png"), dir.File("gone.tga")});
  EXPECT_EQ(taken.count(), 4);
  EXPECT_EQ(project.inputs.size(), 3u);
  EXPECT_EQ(w.statusField()->text().toStdString(),
            "Not taken (missing, empty or not a TGA file): " + dir.File("d.png") + " (+1 more)");
}

TEST(StoreWindowGeometry, KeepsSizeWhenMaximisedAndEverythingWhenMinimised) {
  auto stored = [](WindowGeometry g) {
    SettingsStore s;
    ResetSettings(s, false);
    s.SetInt(setting::kWindowWidth, 600);
    s.SetInt(setting::kWindowHeight, 260);
    s.SetInt(setting::kWindowX, 1);
    s.SetInt(setting::kWindowY, 2);
    s.SetInt(setting::kWindowMaximized, 0);
    StoreWindowGeometry(g, s);
    return std::vector<int32_t>{s.Int(setting::kWindowMaximized), s.Int(setting::kWindowWidth),
                                s.Int(setting::kWindowHeight), s.Int(setting::kWindowX),
                                s.Int(setting::kWindowY)};
  };
  EXPECT_EQ(stored({false, false, 700, 260, 30, 40}), (std::vector<int32_t>{0, 700, 260, 30, 40}));
  EXPECT_EQ(stored({true, false, 1900, 260, 0, 0}), (std::vector<int32_t>{1, 600, 260, 1, 2}));
  EXPECT_EQ(stored({false, true, 1, 1, -32000, -32000}), (std::vector<int32_t>{0, 600, 260, 1, 2}));
}

// With files listed the window can be made taller and the list takes the height; what it
// adds is kept apart from "Window"/"Height", which keeps the one-file height, and the next
// window with a list opens as tall. The count of files shows beside the notice.
TEST_F(MainWindowTest, ATallerWindowGivesTheListTheHeightAndKeepsIt) {
  ScratchFolder dir;
  const std::vector<std::string> files = Pictures(dir, 40);
  ASSERT_FALSE(files.empty());
  MainWindow& w = Open();
  w.show();
  EXPECT_EQ(w.minimumHeight(), w.maximumHeight());  // one file: the height is fixed
  w.ReceiveInputs(files);
  QApplication::processEvents();
  ASSERT_TRUE(w.inputView()->isVisible());
  EXPECT_EQ(w.height(), kMainWindowHeight + kInputListHeight);
  EXPECT_GT(w.maximumHeight(), w.minimumHeight());
  EXPECT_TRUE(w.listCount()->isVisible());
  EXPECT_EQ(w.listCount()->text().toStdString(), "40 files");
  const int listHeight = w.inputView()->height();

  w.resize(w.width(), kMainWindowHeight + kInputListHeight + 150);
  QApplication::processEvents();
  EXPECT_EQ(w.inputView()->height(), listHeight + 150);
  EXPECT_EQ(w.inputView()->geometry().bottom() < w.statusBar()->geometry().top(), true);
  w.StoreWindowGeometry();
  EXPECT_EQ(settings.Int(setting::kWindowHeight), kMainWindowHeight);
  EXPECT_EQ(settings.listHeight, 150);

  // Taken out down to one file, the window is the one-file window again; listed again, as tall
  // as it was.
  RemoveInputs(w.workspace(), std::vector<std::string>(files.begin() + 1, files.end()));
  w.RunCommand(Command::New);
  EXPECT_EQ(w.height(), kMainWindowHeight);
  w.ReceiveInputs(files);
  QApplication::processEvents();
  EXPECT_EQ(w.height(), kMainWindowHeight + kInputListHeight + 150);
}

// A run's list shows the file started last, until the user scrolls it.
TEST_F(MainWindowTest, TheListFollowsTheRunUntilTheUserScrolls) {
  ScratchFolder dir;
  const std::vector<std::string> files = Pictures(dir, 60);
  ASSERT_FALSE(files.empty());
  MainWindow& w = Open();
  w.show();
  w.ReceiveInputs(files);
  QApplication::processEvents();
  InputListModel& list = *w.inputModel();
  QTableView& view = *w.inputView();
  const auto shown = [&](int row) {
    return view.viewport()->rect().contains(view.visualRect(list.index(row, 0)));
  };
  ASSERT_FALSE(shown(50));
  list.SetStatus(list.KeyAt(50), InputStatus::Converting);
  EXPECT_TRUE(shown(50));

  view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);  // as a wheel does
  list.SetStatus(list.KeyAt(55), InputStatus::Converting);
  EXPECT_TRUE(shown(0));
  EXPECT_FALSE(shown(55));
}

TEST_F(MainWindowTest, InputListAddsRemovesClearsAndRetriesTheFailedFiles) {
  ScratchFolder dir;
  for (const char* name : {"a.tga", "b.tga"})
    ASSERT_TRUE(fixture::WriteTga(dir.File(name), fixture::OnePixel()));
  ASSERT_TRUE(fixture::WriteFileBytes(dir.File("bad.tga"), {1, 2, 3}));
  QStringList picked;
  dialogs.openFiles = [&](QWidget*, const QString&, const QString&, const QStringList&) {
    return picked;
  };
  MainWindow& w = Open();
  InputListModel& list = *w.inputModel();
  auto pick = [&](std::initializer_list<const char*> names) {
    picked.clear();
    for (const char* name : names) picked << QString::fromStdString(dir.File(name));
    w.RunCommand(Command::SelectInputFile);
    QApplication::processEvents();
  };
  auto rows = [&] {
    std::vector<std::string> keys;
    for (int row = 0; row < list.rowCount(); ++row) keys.push_back(list.KeyAt(row));
    return keys;
  };

  // One file: the window as it always was.
  pick({"a.tga"});
  EXPECT_FALSE(w.inputView()->isVisible());
  EXPECT_EQ(w.height(), kMainWindowHeight);
  EXPECT_EQ(MenuAction("Clear Input List"), nullptr);
  EXPECT_EQ(MenuAction("Retry Failed"), nullptr);
  // More: they add to it, and the list shows them, sorted by name.
  pick({"bad.tga", "b.tga"});
  EXPECT_TRUE(w.inputView()->isVisible());
  EXPECT_EQ(w.height(), kMainWindowHeight + kInputListHeight);
  EXPECT_EQ(rows(),
            (std::vector<std::string>{dir.File("a.tga"), dir.File("b.tga"), dir.File("bad.tga")}));

  // The right-click menu, with a letter for each item; Delete takes the selected rows out,
  // and the run leaves them out.
  QStringList contextItems;
  bool deleteRemoves = false;
  for (QAction* action : w.inputView()->actions()) {
    contextItems << action->text();
    deleteRemoves |= action->shortcut() == QKeySequence(QKeySequence::Delete);
  }
  EXPECT_EQ(contextItems, QStringList({"&Remove From Input List", "&Clear Input List"}));
  EXPECT_TRUE(deleteRemoves);
  w.inputView()->selectRow(1);
  w.RunCommand(Command::RemoveInputs);
  EXPECT_EQ(rows(), (std::vector<std::string>{dir.File("a.tga"), dir.File("bad.tga")}));

  // A run: statuses from its outcomes, the count of failures in the progress window.
  auto convert = [&](Command command) {
    std::string failedCount;
    fixture::Repeater driver([&] {
      auto* p = qobject_cast<ProgressWindow*>(QApplication::activeModalWidget());
      if (p == nullptr || !p->okButton()->isEnabled()) return false;
      failedCount = p->failedCount()->isVisibleTo(p) ? p->failedCount()->text().toStdString() : "";
      p->okButton()->click();
      return true;
    });
    w.RunCommand(command);
    fixture::ProcessEventsUntil([&] {
      for (int row = 0; row < list.rowCount(); ++row) {
        if (list.StatusAt(row) == InputStatus::Waiting ||
            list.StatusAt(row) == InputStatus::Converting)
          return false;
      }
      return true;
    });
    return failedCount;
  };
  EXPECT_EQ(convert(Command::Convert), "Failed: 1");
  EXPECT_EQ(list.StatusAt(0), InputStatus::Converted);
  EXPECT_EQ(list.StatusAt(1), InputStatus::Failed);
  EXPECT_FALSE(
      list.data(list.index(1, InputListModel::kStatus), Qt::ToolTipRole).toString().isEmpty());
  EXPECT_TRUE(FileExists(dir.File("a.png")));
  EXPECT_FALSE(FileExists(dir.File("b.png")));

  // After the run: the failure list as text, the output folder opened.
  ASSERT_NE(MenuAction("Retry Failed"), nullptr);
  // Each item of its menu has a letter of its own.
  std::set<QChar> letters;
  int named = 0;
  for (QAction* menu : w.menuBar()->actions()) {
    if (!menu->menu()->actions().contains(MenuAction("Retry Failed"))) continue;
    for (QAction* item : menu->menu()->actions()) {
      const qsizetype mark = item->text().indexOf(QLatin1Char('&'));
      if (item->isSeparator() || mark < 0) continue;
      ++named;
      letters.insert(item->text().at(mark + 1).toLower());
    }
  }
  EXPECT_EQ(named, 7);
  EXPECT_EQ(letters.size(), 7u);
  EXPECT_TRUE(MenuAction("Retry Failed")->isEnabled());
  MenuAction("Copy Failure List")->trigger();
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(
      QString::fromStdString(dir.File("bad.tga") + ": ")));
  MenuAction("Open Output Folder")->trigger();
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.back(), dir.path() + "/");

  // Retry Failed converts the failed file only, and the list stays whole.
  ASSERT_TRUE(fixture::WriteTga(dir.File("bad.tga"), fixture::OnePixel()));
  ASSERT_EQ(std::remove(dir.File("a.png").c_str()), 0);
  EXPECT_EQ(convert(Command::RetryFailed), "");
  EXPECT_EQ(list.StatusAt(1), InputStatus::Converted);
  EXPECT_TRUE(FileExists(dir.File("bad.png")));
  EXPECT_FALSE(FileExists(dir.File("a.png")));
  EXPECT_EQ(rows(), (std::vector<std::string>{dir.File("a.tga"), dir.File("bad.tga")}));
  EXPECT_EQ(project.inputs.size(), 2u);
  EXPECT_FALSE(MenuAction("Retry Failed")->isEnabled());

  // Skip Up-to-Date Files: the next run leaves the file whose output is not older.
  QAction* skip = MenuAction("Skip Up-to-Date Files");
  ASSERT_NE(skip, nullptr);
  EXPECT_FALSE(skip->isChecked());
  skip->trigger();
  EXPECT_TRUE(settings.skipUpToDate);
  EXPECT_TRUE(skip->isChecked());
  EXPECT_EQ(convert(Command::Convert), "");
  EXPECT_EQ(list.StatusAt(0), InputStatus::Converted);
  EXPECT_EQ(list.StatusAt(1), InputStatus::UpToDate);

  // Clear: nothing left, and the window is its usual size again.
  ASSERT_NE(MenuAction("Clear Input List"), nullptr);
  MenuAction("Clear Input List")->trigger();
  QApplication::processEvents();
  EXPECT_EQ(list.rowCount(), 0);
  EXPECT_FALSE(w.inputView()->isVisible());
  EXPECT_EQ(w.height(), kMainWindowHeight);
  EXPECT_EQ(w.inputField()->text(), "");
  EXPECT_EQ(MenuAction("Clear Input List"), nullptr);
}

// Pictures for the README (scripts/screenshots): the part of the screen the windows cover, with
// the window manager's frames when one runs. Nothing without RONDIX_SCREENSHOT_DIR.
void SaveScreenPicture(const char* name, std::initializer_list<QWidget*> windows) {
  const char* dir = std::getenv("RONDIX_SCREENSHOT_DIR");
  if (dir == nullptr) return;
  QRect area;
  for (QWidget* window : windows) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    area |= window->frameGeometry();
  }
  QPointer<QWidget> tip;  // a tooltip shown over them
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->inherits("QTipLabel") && top->isVisible()) tip = top;
  }
  // It may go again meanwhile: that only leaves it out of the picture.
  (void)QTest::qWaitFor(
      [&] { return !tip || (tip->windowHandle() && tip->windowHandle()->isExposed()); });
  QApplication::processEvents();
  if (tip) area |= tip->frameGeometry();
  const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(),
                                                                    area.width(), area.height());
  EXPECT_TRUE(shot.save(QString::fromUtf8(dir) + "/" + name)) << name;
}

// A long batch in a tall window: 2,000 files, the window made taller by the height kept from
// the last session, and the list following the run far down, where the user did not scroll.
TEST_F(MainWindowTest, ATallWindowFollowsARunOfTwoThousandFiles) {
  constexpr int kFiles = 2000;
  constexpr int kTaller = 300;
  ScratchFolder dir;
  const std::string shoot = dir.File("Pictures/holiday");
  const std::string out = dir.File("Pictures/converted");
  std::filesystem::create_directories(out);
  for (int i = 0; i < kFiles; ++i) {
    const std::string folder = shoot + "/day" + std::to_string(1 + i / 250);
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(fixture::WriteTga(folder + "/DSC_" + std::to_string(10000 + i) + ".tga",
                                  fixture::OnePixel()));
  }
  dialogs.chooseFolder = [&](QWidget*, const QString&, const QString&) {
    return QString::fromStdString(out);
  };
  settings.SetInt(setting::kWindowWidth, 760);
  settings.listHeight = kTaller;
  MainWindow& w = Open();
  InputListModel& list = *w.inputModel();
  Drop({Local(shoot)});
  w.RunCommand(Command::SelectOutputFolder);
  ASSERT_EQ(list.rowCount(), kFiles);
  EXPECT_EQ(w.height(), kMainWindowHeight + kInputListHeight + kTaller);
  EXPECT_EQ(w.listCount()->text(), "2000 files");

  // Held at its 1,501st written file: the files being converted show in the list.
  constexpr int kLetThrough = 1500;
  fixture::WriteHold hold(dir.path());
  bool held = false;
  bool released = false;
  bool runningRowShown = false;
  fixture::Repeater driver([&] {
    auto* p = qobject_cast<ProgressWindow*>(QApplication::activeModalWidget());
    if (p == nullptr) return false;
    if (!held) {
      held = HoldAfter(hold, kLetThrough);
      return !held;
    }
    if (!released) {
      // The list and its scrolling change on this thread only: what is looked at below is
      // one moment's.
      QApplication::processEvents();
      std::vector<int> running;
      for (int row = 0; row < list.rowCount(); ++row) {
        if (list.StatusAt(row) == InputStatus::Converting) running.push_back(row);
      }
      if (running.empty() || running.back() < kLetThrough) return false;  // not yet told
      for (const int row : running) {
        const QRect cell = w.inputView()->visualRect(list.index(row, 0));
        runningRowShown |= w.inputView()->viewport()->rect().intersects(cell);
      }
      SaveScreenPicture("batch-tall.png", {&w, p});
      unsetenv("RONDIX_TEST_HOLD_WRITE");  // the files after it go on unheld
      hold.Release();
      released = true;
      return false;
    }
    if (!p->okButton()->isEnabled()) return false;
    p->okButton()->click();
    return true;
  });
  w.RunCommand(Command::Convert);
  ASSERT_TRUE(released);
  EXPECT_TRUE(runningRowShown);
  EXPECT_TRUE(FileExists(out + "/day8/DSC_11999.png"));
}

// A batch as a user runs one: a folder of 200 files in four subfolders, three of them broken.
// The list shows every file and follows the run; the outputs keep the subfolders; the
// failures are counted while the run goes on, and named with their reasons after it.
TEST_F(MainWindowTest, ARunOfTwoHundredFilesWithFailures) {
  ScratchFolder dir;
  const std::string shoot = dir.File("Pictures/shoot");
  const std::string out = dir.File("Pictures/converted");
  std::filesystem::create_directories(out);
  fixture::TgaDescription picture;
  picture.width = 48;
  picture.height = 32;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      picture.pixels.push_back({static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 8), 90});
    }
  }
  const std::set<int> broken = {23, 98, 161};
  std::vector<std::string> brokenFiles;
  for (int i = 0; i < 200; ++i) {
    const std::string folder = shoot + "/day" + std::to_string(1 + i / 50);
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/IMG_" + std::to_string(4100 + i) + ".tga";
    if (broken.contains(i)) {
      brokenFiles.push_back(file);
      ASSERT_TRUE(fixture::WriteFileBytes(file, std::vector<uint8_t>(96, 0xEE)));
    } else {
      ASSERT_TRUE(fixture::WriteTga(file, picture));
    }
  }
  dialogs.chooseFolder = [&](QWidget*, const QString&, const QString&) {
    return QString::fromStdString(out);
  };
  settings.SetInt(setting::kWindowWidth, 680);
  MainWindow& w = Open();
  InputListModel& list = *w.inputModel();
  Drop({Local(shoot)});
  w.RunCommand(Command::SelectOutputFolder);
  ASSERT_EQ(list.rowCount(), 200);
  EXPECT_TRUE(w.inputView()->isVisible());
  auto count = [&](InputStatus status) {
    int n = 0;
    for (int row = 0; row < list.rowCount(); ++row) n += list.StatusAt(row) == status ? 1 : 0;
    return n;
  };

  // The run is held at its 121st written file while the window and the list are looked at.
  constexpr int kLetThrough = 120;
  fixture::WriteHold hold(dir.path());
  bool held = false;
  bool released = false;
  int convertedWhileHeld = 0;
  int failedWhileHeld = 0;
  std::string failedCountWhileHeld;
  std::string title;
  std::string failedCount;
  fixture::Repeater driver([&] {
    auto* p = qobject_cast<ProgressWindow*>(QApplication::activeModalWidget());
    if (p == nullptr) return false;
    if (!held) {
      held = HoldAfter(hold, kLetThrough);
      return !held;
    }
    if (!released) {
      // The files settled before the hold have all been told; the window shows its failures.
      if (count(InputStatus::Converted) < kLetThrough || p->failedCount()->isHidden()) return false;
      convertedWhileHeld = count(InputStatus::Converted);
      failedWhileHeld = count(InputStatus::Failed);
      failedCountWhileHeld = p->failedCount()->text().toStdString();
      for (int row = 0; row < list.rowCount(); ++row) {
        if (list.StatusAt(row) == InputStatus::Converting) {
          w.inputView()->scrollTo(list.index(row, 0), QAbstractItemView::PositionAtCenter);
          break;
        }
      }
      SaveScreenPicture("batch-running.png", {&w, p});
      unsetenv("RONDIX_TEST_HOLD_WRITE");  // the files after it go on unheld
      hold.Release();
      released = true;
      return false;
    }
    if (!p->okButton()->isEnabled()) return false;
    title = p->windowTitle().toStdString();
    failedCount = p->failedCount()->text().toStdString();
    SaveScreenPicture("batch-done.png", {&w, p});
    p->okButton()->click();
    return true;
  });
  w.RunCommand(Command::Convert);
  fixture::ProcessEventsUntil(
      [&] { return count(InputStatus::Waiting) + count(InputStatus::Converting) == 0; });

  ASSERT_TRUE(released);
  EXPECT_EQ(convertedWhileHeld, kLetThrough);
  EXPECT_EQ(failedWhileHeld, 2);  // the two broken files among the first ones
  EXPECT_EQ(failedCountWhileHeld, "Failed: 2");
  EXPECT_EQ(title, "Conversion complete (200/200)");
  EXPECT_EQ(failedCount, "Failed: 3");
  EXPECT_EQ(count(InputStatus::Converted), 197);
  EXPECT_EQ(list.FailedKeys(), brokenFiles);
  EXPECT_TRUE(FileExists(out + "/day1/IMG_4100.png"));
  EXPECT_TRUE(FileExists(out + "/day4/IMG_4299.png"));
  EXPECT_FALSE(FileExists(out + "/day1/IMG_4123.png"));

  // The failed files first, one of them with its reason.
  w.inputView()->sortByColumn(InputListModel::kStatus, Qt::DescendingOrder);
  EXPECT_EQ(list.StatusAt(0), InputStatus::Failed);
  w.inputView()->selectRow(0);
  const QModelIndex reason = list.index(0, InputListModel::kStatus);
  const QRect cell = w.inputView()->visualRect(reason);
  const QPoint over = w.inputView()->viewport()->mapToGlobal(cell.center());
  if (std::getenv("RONDIX_SCREENSHOT_DIR") != nullptr) {
    // The pointer moved over the cell first, and the window settled: the tip stays until then.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    QCursor::setPos(over);
    QApplication::processEvents();
  }
  QToolTip::showText(over, list.data(reason, Qt::ToolTipRole).toString(), w.inputView());
  SaveScreenPicture("batch-failures.png", {&w});
  QToolTip::hideText();
}

TEST_F(MainWindowTest, LooksRight) {
  ScratchFolder dir;
  ASSERT_TRUE(fixture::WriteTga(dir.File("sunset.tga"), fixture::OnePixel()));
  MainWindow& w = Open();
  Drop({QUrl::fromLocalFile(QString::fromStdString(dir.File("sunset.tga")))});
  QApplication::processEvents();
  // Everything inside the window and nothing over the status bar.
  const int statusTop = w.statusBar()->geometry().top();
  const QPoint noticeBottom = w.noticeLabel()->mapTo(&w, QPoint(0, w.noticeLabel()->height()));
  EXPECT_LE(noticeBottom.y(), statusTop);
  const QPoint convertBottom = w.convertButton()->mapTo(&w, QPoint(0, w.convertButton()->height()));
  EXPECT_LE(convertBottom.y(), statusTop);
  const QImage shot = w.grab().toImage();
  EXPECT_EQ(shot.height(), kMainWindowHeight * shot.devicePixelRatio());
  SaveScreenPicture("main-window.png", {&w});  // one file: the list stays collapsed
}

}  // namespace
}  // namespace rondix
