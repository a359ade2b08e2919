#include "ui/desktop_start.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cli/front_end.h"
#include "desktop/dialogs.h"
#include "platform/console.h"
#include "platform/instance_handover.h"
#include "platform/paths.h"
#include "platform/pending_files.h"
#include "storage/config_file.h"
#include "storage/selected_keys.h"
#include "storage/string_table.h"
#include "ui/handover_server.h"
#include "ui/icon_art.h"
#include "ui/image_sets.h"
#include "ui/main_window.h"
#include "ui/session_stop.h"
#include "ui/theme_loader.h"
#include "ui/theme_registry.h"
#include "ui/update_prompts.h"

namespace rondix {

bool DisplayAvailable() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return true;
  }
  return false;
}

std::optional<DesktopSize> PrimaryDesktopSize() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return std::nullopt;
  const QSize size = screen->size();
  return DesktopSize{size.width(), size.height()};
}

int RunDesktopSession(Process& process, SessionStop* stop) {
  if (stop != nullptr) stop->Attach(QCoreApplication::instance());
  // Files and folders named on the command line (as a file manager starts a program), taken
  // before the window's New resets the project.
  std::vector<std::string> startInputs;
  for (const std::string& word : PlainWords(process.project.state)) {
    startInputs.push_back(AbsolutePath(word));
  }

  SettingsStore& settings = process.settings;
  settings.environment.desktopSize = &PrimaryDesktopSize;
  settings.settingsPath = SettingsPath() + std::string(kSettingsFileName);
  const SettingsLoad load = LoadSettings(settings);
  if (load.state == SettingsFileState::Unreadable) {
    PrintLine(stderr, "rondix: cannot read " + settings.settingsPath + " (" +
                          FileRefusalText(load.refusal, kMaxKeyFileBytes) +
                          "); it is left as it is and this session's "
                          "settings are not saved");
  }

  const StringTable strings;

  ImageSets images;
  LoadBuiltInImages(images, ToolbarIconPixels(settings.Int(setting::kUiSize)));
  const std::string themeFolder = ThemeFolder(ProgramFolder());
  ThemeSource themes{DiscoverThemes(themeFolder), themeFolder};
  LoadThemeImages(images, settings, themes.registry, themes.folder, kThemeAllImages);

  DesktopDialogs dialogs = ToolkitDialogs(strings);
  DesktopContext ctx{settings,
                     process.project,
                     strings,
                     dialogs,
                     images,
                     std::move(themes),
                     ToolkitUpdatePrompts(dialogs)};

  {
    MainWindow window(ctx);
    // Later starts reach this window while it is open; only the lock's holder listens.
    std::unique_ptr<HandOverServer> handOver;
    if (process.lock.held() && !process.lockPath.empty()) {
      handOver = std::make_unique<HandOverServer>(HandOverSocketPath(process.lockPath));
      QObject::connect(handOver.get(), &HandOverServer::received, &window,
                       [&window](const QStringList& paths) {
                         std::vector<std::string> inputs;
                         for (const QString& path : paths) inputs.push_back(path.toStdString());
                         window.ReceiveInputs(inputs);
                       });
    }
    window.FinishStartUp(startInputs);
    // A stop signal during the start has ended the loop it reached already.
    if (stop == nullptr || stop->signal() == 0) QApplication::exec();
    window.StoreWindowGeometry();
  }
  if (stop != nullptr) stop->Attach(nullptr);
  const int stopSignal = stop != nullptr ? stop->signal() : 0;
  // The stopped run's writers have ended: the settings are saved as on a close.
  if (stopSignal != 0) AllowPendingFilesAgain();

  if (settings.Int(setting::kOutFoldersHistory) == 0) {
    settings.SetText(setting::kRecentOutFolders, "");
  }
  int saveError = 0;
  const bool saved = SaveSettings(settings, &saveError);
  process.lock.Release();
  // Held back from an unreadable file was said at the start; any other failure is news.
  if (!saved && saveError != 0) {
    const std::string text =
        "Cannot save the settings to " + settings.settingsPath + " (" + std::strerror(saveError) +
        "). The changes of this session are lost; the older file is as it was.";
    PrintLine(stderr, "rondix: " + text);
    // Nobody may be there to answer a box once a signal has ended the session.
    if (stopSignal == 0 && dialogs.warning) dialogs.warning(nullptr, text);
    if (stopSignal == 0) return 1;
  }
  return stopSignal != 0 ? 128 + stopSignal : 0;
}

int RunDesktop(Process& process, int argc, char** argv) {
  SessionStop stop;
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("rondix"));
  // Ties the window to the installed desktop entry (Wayland app id), and gives it the same
  // icon where the desktop does not take it from there.
  QGuiApplication::setDesktopFileName(QStringLiteral("com.pelloran.rondix"));
  QIcon icon;
  for (int pixels : {16, 32, 48, 64, 128}) icon.addPixmap(QPixmap::fromImage(DrawAppIcon(pixels)));
  QApplication::setWindowIcon(icon);
  return RunDesktopSession(process, &stop);
}

}  // namespace rondix
