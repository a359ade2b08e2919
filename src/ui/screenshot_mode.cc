/*
 * Shows the main window with sample data and photographs it once. RunScreenshotMode checks the
 * folder, picks the off-screen platform when there is no display, and creates the application
 * object. RunScreenshotSession then loads the pictures and themes, builds a context whose dialogs
 * never wait for an answer, and sets the window's size, place, sample fields and focus. A
 * Photographer shoots on its timer or when the window is asked to close, whichever comes first. It
 * stamps the web address on the picture, saves the full and half-size JPEGs, and quits the event
 * loop; the exit code depends on whether both files were saved.
 */
#include "ui/screenshot_mode.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <sys/stat.h>

#include <cstdlib>

#include "core/product.h"
#include "desktop/dialogs.h"
#include "desktop/workspace.h"
#include "platform/paths.h"
#include "storage/string_table.h"
#include "ui/desktop_start.h"
#include "ui/image_sets.h"
#include "ui/jpeg_file.h"
#include "ui/main_window.h"
#include "ui/theme_loader.h"
#include "ui/theme_registry.h"

namespace rondix {
namespace {

// Takes the picture once: when the timer fires or when the window is asked to close,
// whichever comes first; then ends the event loop.
class Photographer : public QObject {
 public:
  Photographer(QWidget& window, std::string folder, const ScreenshotDelay& delay)
      : window_(window), folder_(std::move(folder)) {
    // The filter is installed before the timer starts, so a close that comes before the timer is
    // caught too. The delay hook lets a caller replace the timer; passing `this` as owner ties the
    // wait to this object's life.
    window_.installEventFilter(this);
    auto shoot = [this] { Shoot(); };
    if (delay) {
      delay(kScreenshotDelayMillis, this, shoot);
    } else {
      QTimer::singleShot(kScreenshotDelayMillis, this, shoot);
    }
  }

  bool saved() const { return saved_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The picture is taken before the close goes ahead, while the window still has content to
    // grab. Returning false lets the close carry on.
    if (watched == &window_ && event->type() == QEvent::Close) Shoot();
    return false;
  }

 private:
  void Shoot() {
    // done_ makes the timer and the close together give only one picture and one quit.
    if (done_) return;
    done_ = true;
    saved_ = SaveScreenshots(StampWebAddress(window_.grab().toImage()), folder_);
    QCoreApplication::quit();
  }

  QWidget& window_;
  std::string folder_;
  bool done_ = false;
  bool saved_ = false;
};

}  // namespace

std::string ScreenshotFolder(const std::string& given, const std::string& programFolder) {
  // An empty `given` falls back to the program folder; when both are empty the result is empty.
  std::string folder = given.empty() ? programFolder : given;
  if (folder.empty()) return {};
  // The slash is added before the check, so "/tmp/shots" becomes "/tmp/shots/" and is returned
  // only if stat finds a directory there.
  if (folder.back() != '/') folder += '/';
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return {};
  return folder;
}

QImage StampWebAddress(const QImage& shot) {
  // The RGB32 copy is painted on, which leaves `shot` as it was.
  QImage stamped = shot.convertToFormat(QImage::Format_RGB32);
  const QString text = QStr(kMakerSite);
  QFont font(QStringLiteral("Tahoma"));
  font.setStyleHint(QFont::SansSerif);
  // 8 points x 96 / 72 is about 10.7, rounded to 11 pixels.
  font.setPixelSize(11);  // 8 points at 96 dots per inch
  QPainter painter(&stamped);
  painter.setFont(font);
  painter.setPen(Qt::black);
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(text);
  // Logical pixels: the same place on a display with a scale factor.
  const QSizeF size = stamped.deviceIndependentSize();
  // For a 510 x 260 picture and text 100 pixels wide, the box starts at x = 375 and y = 234.
  const QRectF box(size.width() - 35 - width, size.height() - 26, width, metrics.height());
  painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  painter.end();
  return stamped;
}

bool SaveScreenshots(const QImage& shot, const std::string& folder) {
  if (shot.isNull()) return false;
  // Halving rounds down with a floor of 1: 510 x 260 becomes 255 x 130, and 1 x 1 stays 1 x 1.
  const QImage reduced = shot.scaled(std::max(1, shot.width() / 2), std::max(1, shot.height() / 2),
                                     Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // Both files are written before the results are combined, so a failed full picture still leaves
  // the small one attempted.
  const bool full = WriteJpegFile(shot, folder + std::string(kScreenshotName), kScreenshotQuality);
  const bool small =
      WriteJpegFile(reduced, folder + std::string(kReducedScreenshotName), kScreenshotQuality);
  return full && small;
}

int RunScreenshotSession(Process& process, const std::string& given, const ScreenshotDelay& delay) {
  // The check is repeated here because this session can also be run on an application object that
  // already exists.
  const std::string folder = ScreenshotFolder(given, ProgramFolder());
  if (folder.empty()) return 1;

  SettingsStore& settings = process.settings;
  Project& project = process.project;
  project.state.modeMarker = "T";
  const StringTable strings;
  ImageSets images;
  LoadBuiltInImages(images, ToolbarIconPixels(settings.Int(setting::kUiSize)));
  const std::string themeFolder = ThemeFolder(ProgramFolder());
  ThemeSource themes{DiscoverThemes(themeFolder), themeFolder};
  LoadThemeImages(images, settings, themes.registry, themes.folder, kThemeAllImages);

  // Nothing may wait for an answer in an unattended run: no boxes, no opener, no update
  // check.
  DesktopDialogs dialogs;
  dialogs.warning = [](QWidget*, const std::string&) {};
  dialogs.info = [](QWidget*, const std::string&, const std::string&) {};
  // Every question is answered no.
  dialogs.question = [](QWidget*, const std::string&, const std::string&) { return false; };
  DesktopContext ctx{settings, project, strings, dialogs, images, std::move(themes), {}};

  MainWindow window(ctx);
  window.FinishStartUp();
  // The window is put in its normal state so that the fixed size and place below take effect.
  window.setWindowState(Qt::WindowNoState);
  window.resize(kScreenshotWidth, kScreenshotHeight);
  window.move(kScreenshotX, kScreenshotY);

  window.inputField()->setText(QStr(kSampleInputPath));
  QComboBox* folders = window.outputFolders();
  // The sample folder is added as the last item and selected, and the project's output folder is
  // set to match it.
  folders->addItem(QIcon(QPixmap::fromImage(MenuIcon(images, "FavFolder"))),
                   QStr(kSampleOutputFolder));
  folders->setCurrentIndex(folders->count() - 1);
  project.state.currentOutputFolder = std::string(kSampleOutputFolder);

  window.activateWindow();
  window.outputFormats()->setFocus();
  window.outputFolders()->setFocus();
  // The convert button is the last to take focus, so it ends up focused in the picture.
  window.convertButton()->setFocus();

  // The exec call returns only after Shoot has quit the loop.
  Photographer photographer(window, folder, delay);
  QApplication::exec();
  return photographer.saved() ? 0 : 1;
}

int RunScreenshotMode(Process& process, const std::string& folder, int argc, char** argv) {
  // The folder is checked before the application object is created, so nothing is started for a
  // missing folder.
  if (ScreenshotFolder(folder, ProgramFolder()).empty()) return 1;
  // The pictures need no one to look at the window: without a display it is drawn off screen.
  if (!DisplayAvailable()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("rondix"));
  return RunScreenshotSession(process, folder);
}

}  // namespace rondix
