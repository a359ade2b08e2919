// The preview window on its own (off screen) and as the main window shows it: its menu
// item, toolbar button and shortcut, the setting that remembers it, the selected file, and
// the preferences dialog's values followed before OK.
#include "ui/preview_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <memory>
#include <string>

#include "core/settings_test_util.h"
#include "support/qt_app.h"
#include "support/tga_writer.h"
#include "ui/desktop_test_util.h"
#include "ui/main_window.h"
#include "ui/preferences_dialog.h"
#include "ui/preview_follow.h"

namespace rondix {
namespace {

// A 6x4 picture, red on the left half and blue on the right.
void WriteHalves(const std::string& path) {
  fixture::TgaDescription desc;
  desc.width = 6;
  desc.height = 4;
  // Each row of 6 pixels gets columns 0 to 2 red and 3 to 5 blue (i % 6 < 3), over 4 rows, so 24
  // pixels in all.
  for (int i = 0; i < 24; ++i) {
    desc.pixels.push_back(i % 6 < 3 ? fixture::Rgba{255, 0, 0} : fixture::Rgba{0, 0, 255});
  }
  ASSERT_TRUE(fixture::WriteTga(path, desc));
}

// Handles events until the window shows the newest look.
void WaitForNewest(PreviewWindow& window) {
  // The window shows only the newest look, so this equality means the picture asked for by the
  // last Show is on the canvas.
  fixture::ProcessEventsUntil(
      [&] { return window.canvas()->look() == window.renderer().newest(); });
}

class PreviewWindowTest : public ::testing::Test {
 protected:
  // The input file exists before any test asks for it, and the window is shown so the canvas has a
  // real size to fit into.
  PreviewWindowTest() {
    WriteHalves(scratch.File("Halves.tga"));
    window.show();
  }
  // The output folder ends with "/" so that the name label matches scratch.File(...). With counter
  // 3 and this mask, %n% becomes 00003, which gives Halves_00003.png.
  PreviewRequest Request(const std::string& input) {
    PreviewRequest request{testing::DefaultSettings(), {}, {input, {}, {}}};
    request.state.currentOutputFolder = scratch.path() + "/";
    request.state.outputExtension = "png";
    request.state.fileCounter = 3;
    request.settings.SetText(setting::kFilenameMask, "%filename%_%n%.%ext%");
    return request;
  }

  // Members are built in the order they are declared, and a QApplication must exist before any
  // QWidget is made.
  QApplication& app = fixture::TestApplication();  // before the window
  fixture::ScratchFolder scratch;
  StringTable strings;
  PreviewWindow window{strings};
};

// A horizontal flip turns red-left into blue-left, so a blue pixel at (0, 0) proves the canvas
// holds the result, not the input.
TEST_F(PreviewWindowTest, ShowsTheResultItsNameSizeAndDepthFittedOrWhole) {
  PreviewRequest request = Request(scratch.File("Halves.tga"));
  request.settings.SetInt(setting::kDoImageFlipHorizontal, 1);
  request.settings.SetInt(setting::kPngBpp, 32);
  window.Show(request);
  WaitForNewest(window);
  // %filename% becomes Halves, %n% with counter 3 becomes 00003, and %ext% becomes png.
  EXPECT_EQ(window.nameLabel()->text().toStdString(), scratch.File("Halves_00003.png"));
  EXPECT_EQ(window.factsLabel()->text(), "6 x 4, 32-bit");
  // A successful look hides the message label.
  EXPECT_TRUE(window.messageLabel()->isHidden());
  // The result: flipped, blue on the left.
  const QImage& after = window.canvas()->whole();
  ASSERT_EQ(after.size(), QSize(6, 4));
  EXPECT_EQ(after.pixel(0, 0), QColor(0, 0, 255).rgba());

  // Actual size unchecks Fit, and the canvas takes exactly the picture's 6 x 4.
  window.actualSizeButton()->click();
  EXPECT_FALSE(window.fitButton()->isChecked());
  EXPECT_EQ(window.canvas()->size(), QSize(6, 4));
  window.fitButton()->click();
  // Fit gives the canvas the scroll area's room, which is wider than the 6-pixel picture.
  EXPECT_GT(window.canvas()->width(), 6);  // the window's whole room

  // Before: the input as decoded, made once it is asked for.
  window.beforeButton()->click();
  // Turning Before on asks for a new look, so the test has to wait for it.
  WaitForNewest(window);
  EXPECT_EQ(window.canvas()->whole().pixel(0, 0), QColor(255, 0, 0).rgba());
  window.beforeButton()->click();
  // The test switches back with no wait, because the result is still at hand.
  EXPECT_EQ(window.canvas()->whole().pixel(0, 0), QColor(0, 0, 255).rgba());
}

TEST_F(PreviewWindowTest, AFileThatFailsShowsTheReasonAndNoFileSaysSo) {
  // Thirty equal bytes do not make a readable picture, so the conversion fails.
  ASSERT_TRUE(fixture::WriteFileBytes(scratch.File("Broken.tga"), std::vector<uint8_t>(30, 7)));
  window.Show(Request(scratch.File("Broken.tga")));
  WaitForNewest(window);
  EXPECT_TRUE(window.messageLabel()->isVisibleTo(&window));
  EXPECT_TRUE(window.messageLabel()->text().startsWith("Not converted: "));
  // A failed look shows no size or depth.
  EXPECT_TRUE(window.factsLabel()->text().isEmpty());

  // The run would not start: its warning, as the main window words it.
  window.problemText = [](RunProblem problem, const SettingsStore&) {
    return problem == RunProblem::EmptyWatermarkImage ? std::string("no picture") : std::string();
  };
  PreviewRequest noPicture = Request(scratch.File("Halves.tga"));
  // The watermark is switched on with an empty image path, which the run reports as
  // EmptyWatermarkImage, as the expected text below shows.
  noPicture.settings.SetInt(setting::kDoWatermark, 2);
  noPicture.settings.SetText(setting::kWatermarkImage, "");
  window.Show(noPicture);
  WaitForNewest(window);
  EXPECT_EQ(window.messageLabel()->text(), "Not converted: no picture");

  // No file needs no rendering: the message and the cleared canvas come at once, without a wait.
  window.Show(std::nullopt);
  EXPECT_EQ(window.messageLabel()->text(), "No file selected");
  EXPECT_TRUE(window.canvas()->whole().isNull());
}

TEST_F(PreviewWindowTest, AHugePictureShowsItsProgressUntilItIsShown) {
  // The 6 x 4 picture has 24 pixels, so at this threshold it counts as huge and reports progress.
  window.renderer().hugePixels = 24;
  bool barShown = false;
  // barShown latches true if the bar was visible at any progress signal. The bar must be hidden
  // again once the picture is shown.
  QObject::connect(&window.renderer(), &PreviewRenderer::progressed,
                   [&] { barShown = barShown || window.progressBar()->isVisible(); });
  window.Show(Request(scratch.File("Halves.tga")));
  WaitForNewest(window);
  EXPECT_TRUE(barShown);
  EXPECT_FALSE(window.progressBar()->isVisible());
}

class MainWindowPreviewTest : public ::testing::Test {
 protected:
  MainWindowPreviewTest() {
    // A silent warning keeps any box from blocking the test.
    desktop.dialogs.warning = [](QWidget*, const std::string&) {};
    WriteHalves(scratch.File("Halves.tga"));
  }
  // Each call makes a new MainWindow started with the one input. The processEvents call lets the
  // start-up finish before the test looks.
  MainWindow& Open() {
    window = std::make_unique<MainWindow>(ctx);
    window->FinishStartUp({scratch.File("Halves.tga")});
    QApplication::processEvents();
    return *window;
  }
  // The item is found by its text prefix in every menu of the menu bar; null when no item matches.
  QAction* PreviewItem() {
    for (QAction* menu : window->menuBar()->actions()) {
      for (QAction* item : menu->menu()->actions()) {
        if (item->text().startsWith("&Preview")) return item;
      }
    }
    return nullptr;
  }
  // Null until the preview has first been shown.
  PreviewWindow* Preview() { return window->preview()->window(); }

  QApplication& app = fixture::TestApplication();  // before the pictures are loaded
  fixture::ScratchFolder scratch;
  fixture::TestDesktop desktop;
  SettingsStore& settings = desktop.settings;
  // ctx and settings both refer into desktop, so desktop must be declared before them.
  DesktopContext ctx = desktop.Context();
  std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowPreviewTest, ShownAndHiddenByItsCommandsAndRememberedForTheNextStart) {
  MainWindow& w = Open();
  EXPECT_EQ(Preview(), nullptr);  // nothing made while it was never shown
  QAction* item = PreviewItem();
  ASSERT_NE(item, nullptr);
  // The toolbar's last action is taken as the preview's button.
  QAction* button = w.mainToolbar()->actions().back();
  item->trigger();
  ASSERT_NE(Preview(), nullptr);
  EXPECT_TRUE(Preview()->isVisible());
  EXPECT_TRUE(settings.previewShown);
  // The menu item and the toolbar button share one checked state.
  EXPECT_TRUE(item->isChecked() && button->isChecked());
  // The only input is shown at once.
  WaitForNewest(*Preview());
  EXPECT_TRUE(Preview()->nameLabel()->text().endsWith("Halves.png"));

  button->trigger();
  EXPECT_FALSE(Preview()->isVisible());
  EXPECT_FALSE(settings.previewShown);
  EXPECT_FALSE(item->isChecked() || button->isChecked());
  // The preview is shown again here so that its own close box can be tried.
  button->trigger();
  // Closed by its own close box: remembered as hidden.
  Preview()->close();
  EXPECT_FALSE(settings.previewShown);
  EXPECT_FALSE(item->isChecked());

  item->trigger();
  // Closing the main window hides the preview but leaves previewShown true, so the next start
  // shows it again.
  w.close();  // the preview goes with the main window and stays remembered
  EXPECT_FALSE(Preview()->isVisible());
  EXPECT_TRUE(settings.previewShown);
  // The first main window is destroyed before the second one is made.
  window.reset();
  Open();
  ASSERT_NE(Preview(), nullptr);
  EXPECT_TRUE(Preview()->isVisible());
  EXPECT_TRUE(PreviewItem()->isChecked());
}

TEST_F(MainWindowPreviewTest, FollowsThePreferencesBeforeOkAndGoesBackOnCancel) {
  Open();
  PreviewItem()->trigger();
  PreviewWindow& preview = *Preview();
  WaitForNewest(preview);
  const QString stored = preview.nameLabel()->text();
  ASSERT_TRUE(stored.endsWith("Halves.png"));

  // Runs `inside` in the open dialog, then ends it with `end`.
  auto withDialog = [&](const std::function<void(PreferencesDialog&)>& inside,
                        const std::function<void(PreferencesDialog&)>& end) {
    // The zero timer is queued before RunCommand opens the modal dialog. It runs inside the
    // dialog's event loop, where activeModalWidget is that dialog.
    QTimer::singleShot(0, window.get(), [&] {
      auto* dialog = qobject_cast<PreferencesDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      inside(*dialog);
      end(*dialog);
    });
    window->RunCommand(Command::Preferences);
  };
  auto typeMask = [&](PreferencesDialog& dialog, const char* mask) {
    dialog.Row(setting::kFilenameMask)->field->setText(mask);
    // The wait needs both the newest look and the new name, with %ext% turned into png, so a look
    // from before the edit cannot end it.
    fixture::ProcessEventsUntil([&] {
      return preview.canvas()->look() == preview.renderer().newest() &&
             preview.nameLabel()->text().endsWith(QString(mask).replace("%ext%", "png"));
    });
  };

  withDialog([&](PreferencesDialog& dialog) { typeMask(dialog, "live.%ext%"); },
             [](PreferencesDialog& dialog) { dialog.cancelButton()->click(); });
  WaitForNewest(preview);
  EXPECT_EQ(preview.nameLabel()->text(), stored);
  EXPECT_NE(settings.Text(setting::kFilenameMask), "live.%ext%");

  withDialog([&](PreferencesDialog& dialog) { typeMask(dialog, "kept.%ext%"); },
             [](PreferencesDialog& dialog) { dialog.okButton()->click(); });
  WaitForNewest(preview);
  EXPECT_TRUE(preview.nameLabel()->text().endsWith("kept.png"));
  EXPECT_EQ(settings.Text(setting::kFilenameMask), "kept.%ext%");
}

}  // namespace
}  // namespace rondix
