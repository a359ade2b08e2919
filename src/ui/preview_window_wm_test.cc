// The preview window under a real window manager (openbox on an X server of the test's
// own): remembered shown from one start to the next, framed beside the preferences dialog
// rather than over it, and following the dialog's values. Each start is a process of its
// own, as each start of the program is.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "support/child_test.h"
#include "support/qt_app.h"
#include "support/tga_writer.h"
#include "support/x_session.h"
#include "ui/desktop_test_util.h"
#include "ui/image_sets.h"
#include "ui/main_window.h"
#include "ui/preferences_dialog.h"
#include "ui/preview_follow.h"

namespace rondix {
namespace {

constexpr const char* kChild = "DISABLED_PreviewSession.OpensThePreviewBesideThePreferences";

bool Framed(QWidget& window) {
  QWindow* handle = window.windowHandle();
  return handle != nullptr && handle->isExposed() && window.frameGeometry() != window.geometry();
}

// A picture with something to see: a gradient with a frame and a text watermark.
void WriteScene(const std::string& path) {
  fixture::TgaDescription desc;
  desc.width = 480;
  desc.height = 320;
  for (int y = 0; y < desc.height; ++y) {
    for (int x = 0; x < desc.width; ++x) {
      desc.pixels.push_back({static_cast<uint8_t>(40 + x / 3), static_cast<uint8_t>(90 + y / 4),
                             static_cast<uint8_t>(200 - x / 4)});
    }
  }
  ASSERT_TRUE(fixture::WriteTga(path, desc));
}

// Run in a child process on the session's display. RONDIX_TEST_PREVIEW is the stored
// "Preview Window" (0 or 1); with 0 the preview is shown by its shortcut's command. The
// preferences are opened, the preview must come beside them and follow a new text; then
// everything is closed and "<shown> <beside> <followed> <usable>" written to
// RONDIX_TEST_PREVIEW_OUT. Usable: while the modal dialog is open the preview is the dialog's
// own window, which the dialog does not block (a click on its zoom was tried by hand), and
// the main window's again once the dialog is closed.
// With RONDIX_SCREENSHOT_DIR, a picture of the three windows goes there as preview.png.
TEST(DISABLED_PreviewSession, OpensThePreviewBesideThePreferences) {
  const char* stored = std::getenv("RONDIX_TEST_PREVIEW");
  const char* out = std::getenv("RONDIX_TEST_PREVIEW_OUT");
  ASSERT_TRUE(stored != nullptr && out != nullptr);
  const char* shots = std::getenv("RONDIX_SCREENSHOT_DIR");
  fixture::TestApplication();
  fixture::TestDesktop desktop;
  SettingsStore& settings = desktop.settings;
  settings.SetInt(setting::kWindowX, 20);
  settings.SetInt(setting::kWindowY, 40);
  settings.SetInt(setting::kWindowWidth, 640);
  settings.SetInt(setting::kDoFrame, 1);
  for (SettingName side :
       {setting::kSolidLeft, setting::kSolidRight, setting::kSolidTop, setting::kSolidBottom}) {
    settings.SetInt(side, 12);
  }
  settings.SetInt(setting::kDoWatermark, 1);
  settings.SetText(setting::kFont, "DejaVu Sans");
  settings.SetInt(setting::kFontSize, 20);
  settings.SetText(setting::kWatermarkText, "Pelloran%eol%%width% x %height%");
  settings.SetInt(setting::kTextPosition, 8);
  settings.previewShown = std::string(stored) == "1";
  DesktopContext ctx = desktop.Context();
  fixture::ScratchFolder dir;
  WriteScene(dir.File("Meadow.tga"));

  MainWindow window(ctx);
  window.FinishStartUp({dir.File("Meadow.tga")});
  fixture::ProcessEventsUntil([&] { return Framed(window); });
  if (!settings.previewShown) window.RunCommand(Command::TogglePreview);
  PreviewWindow* preview = window.preview()->window();
  ASSERT_NE(preview, nullptr);
  const auto newest = [&] { return preview->canvas()->look() == preview->renderer().newest(); };
  fixture::ProcessEventsUntil([&] { return Framed(*preview) && newest(); });

  bool beside = false, followed = false, usable = false;
  QTimer::singleShot(0, &window, [&] {
    auto* dialog = qobject_cast<PreferencesDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->ShowPage(7);  // the text watermark's page
    fixture::ProcessEventsUntil([&] { return Framed(*dialog) && Framed(*preview); });
    const QRect room = dialog->screen()->availableGeometry();
    beside = !preview->frameGeometry().intersects(dialog->frameGeometry()) &&
             room.contains(preview->frameGeometry());
    usable = preview->windowHandle()->transientParent() == dialog->windowHandle();
    const uint64_t storedLook = preview->canvas()->look();
    const QImage storedPicture = preview->canvas()->whole();
    dialog->Row(setting::kWatermarkText)->field->setText("Live%eol%%width% x %height%");
    fixture::ProcessEventsUntil([&] { return preview->canvas()->look() > storedLook && newest(); });
    followed = preview->canvas()->whole() != storedPicture &&
               preview->nameLabel()->text().endsWith("Meadow.png");
    if (shots != nullptr) {
      QApplication::processEvents();  // every window drawn
      const QRect area =
          window.frameGeometry() | dialog->frameGeometry() | preview->frameGeometry();
      EXPECT_TRUE(dialog->screen()
                      ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                      .save(QString::fromLocal8Bit(shots) + "/preview.png"));
    }
    dialog->cancelButton()->click();
  });
  window.RunCommand(Command::Preferences);
  usable = usable && preview->windowHandle()->transientParent() == window.windowHandle();
  window.close();
  std::ofstream(out) << settings.previewShown << ' ' << beside << ' ' << followed << ' ' << usable
                     << '\n';
}

class PreviewUnderWindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!x_.missing().empty()) GTEST_SKIP() << x_.missing() << " is not installed";
    ASSERT_FALSE(x_.display().empty()) << "Xvfb did not start";
  }
  // One start with "Preview Window" stored as `shown`; what it left.
  std::string Session(bool shown) {
    const std::string out = dir_.File("preview");
    std::remove(out.c_str());
    std::map<std::string, std::string> env{{"DISPLAY", x_.display()},
                                           {"QT_QPA_PLATFORM", "xcb"},
                                           {"RONDIX_TEST_PREVIEW", shown ? "1" : "0"},
                                           {"RONDIX_TEST_PREVIEW_OUT", out}};
    if (const char* shots = std::getenv("RONDIX_SCREENSHOT_DIR")) {
      env["RONDIX_SCREENSHOT_DIR"] = shots;
    }
    EXPECT_EQ(fixture::RunChildTest(kChild, env), 0);
    std::ifstream in(out);
    std::string line;
    std::getline(in, line);
    return line;
  }

  fixture::XSession x_;
  fixture::ScratchFolder dir_;
};

TEST_F(PreviewUnderWindowManager, ShownBesideThePreferencesAndRememberedShown) {
  // Shown by its command in the first start, it is shown at the next; both times beside
  // the dialog and following it.
  EXPECT_EQ(Session(false), "1 1 1 1");
  EXPECT_EQ(Session(true), "1 1 1 1");
}

}  // namespace
}  // namespace rondix
