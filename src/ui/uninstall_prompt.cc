/*
 * Shows a small fixed-size window with a ticked box and a Next button. Next opens the uninstall
 * page through the injected opener only while the box is ticked, and then closes the window.
 * RunUninstallPrompt builds its own application, wires the opener to OpenExternal, centres the
 * window on the primary screen and runs the event loop until the window closes.
 */
#include "ui/uninstall_prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "core/web_links.h"
#include "desktop/workspace.h"
#include "platform/open_external.h"

namespace rondix {

// CustomizeWindowHint clears the default decorations, so only the title bar and close button named
// here are shown.
UninstallPrompt::UninstallPrompt(const StringTable& strings,
                                 std::function<void(const std::string&)> openExternal)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      open_(std::move(openExternal)) {
  setWindowTitle(QStr(strings.GetText("Uninstall", "Title")));
  setFixedSize(300, 100);

  visit_ = new QCheckBox(QStr(strings.GetText("Uninstall", "Uninstall Text")), this);
  visit_->setGeometry(30, 20, 250, 20);
  visit_->setChecked(true);

  next_ = new QPushButton(QStr(strings.GetText("Uninstall", "Next")), this);
  next_->setGeometry(200, 60, 80, 25);
  next_->setDefault(true);
  connect(next_, &QPushButton::clicked, this, [this] { Next(); });
}

void UninstallPrompt::Centre() {
  QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen the window keeps the place the toolkit gives it.
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void UninstallPrompt::Next() {
  // An empty opener makes Next only close the window, whatever the box says.
  if (visit_->isChecked() && open_) open_(UninstallPageAddress());
  close();
}

int RunUninstallPrompt(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("rondix"));
  const StringTable strings;
  UninstallPrompt prompt(strings, [](const std::string& target) { OpenExternal(target); });
  // Centre uses the 300 x 100 size fixed in the constructor; on a 1920 x 1040 area at 0,0 the
  // window goes to 810, 470.
  prompt.Centre();
  prompt.show();
  // With one window shown, closing it ends the loop, and its exit code is returned.
  return QApplication::exec();
}

}  // namespace rondix
