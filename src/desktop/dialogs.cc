/*
 * Gives the desktop's dialog hooks their Qt form: warning, information and yes/no boxes, file and
 * folder pickers, and opening an external target. Text shown in a box has CR LF and lone CR turned
 * into LF. ToolkitDialogs bundles the functions into a DesktopDialogs. Its warning closure refers
 * to the given string table, so that table must outlive the result. Watched opening runs xdg-open
 * and calls the failure callback later from the event loop.
 */
#include "desktop/dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>

#include "platform/open_external.h"

namespace rondix {
namespace {

QString Qs(const std::string& text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString Qs(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// A scheme is two or more ASCII letters, digits, "+", "-" or "." before the first ":",
// starting with a letter; one letter would be a drive, not a scheme.
bool HasScheme(const std::string& target) {
  // A colon at position 0 or 1 means no scheme, so "C:\x" is taken as a path while "mailto:x" has
  // a scheme.
  size_t colon = target.find(':');
  if (colon == std::string::npos || colon < 2) return false;
  for (size_t i = 0; i < colon; ++i) {
    char c = target[i];
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    // The first character must be a letter; later ones may also be digits, "+", "-" or ".".
    if (!(letter || (i > 0 && other))) return false;
  }
  return true;
}

}  // namespace

QString BoxText(const std::string& text) {
  QString s = Qs(text);
  // CR LF is replaced first, or each pair would become two line breaks.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

void ShowWarning(QWidget* parent, const StringTable& strings, const std::string& text) {
  QMessageBox::warning(parent, Qs(strings.GetText("Msg", "Warning")), BoxText(text),
                       QMessageBox::Ok);
}

void ShowInfo(QWidget* parent, const std::string& title, const std::string& text) {
  QMessageBox::information(parent, Qs(title), BoxText(text), QMessageBox::Ok);
}

bool AskYesNo(QWidget* parent, const std::string& title, const std::string& text) {
  // No is the default button, so pressing Enter without choosing answers no.
  return QMessageBox::warning(parent, Qs(title), BoxText(text), QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) == QMessageBox::Yes;
}

QUrl ExternalTargetUrl(const std::string& target) {
  if (HasScheme(target)) return QUrl(Qs(target), QUrl::TolerantMode);
  // Anything without a scheme is a file path, made absolute against the current directory.
  return QUrl::fromLocalFile(QDir::current().absoluteFilePath(Qs(target)));
}

void OpenExternalOnDesktop(const std::string& target) {
  // An empty target opens nothing.
  if (target.empty()) return;
  QDesktopServices::openUrl(ExternalTargetUrl(target));
}

void OpenWatchedOnDesktop(const std::string& path, std::function<void()> failed) {
  const int fd = OpenExternalWatched(
      "xdg-open", QDir::current().absoluteFilePath(Qs(path)).toUtf8().toStdString());
  if (fd < 0) {
    // When the opener cannot start, failure is still reported on a later event-loop turn and not
    // during this call.
    if (failed) QTimer::singleShot(0, qApp, std::move(failed));
    return;
  }
  // Readable once xdg-open has ended, which may be long after (it waits for some browsers).
  auto* ended = new QSocketNotifier(fd, QSocketNotifier::Read, qApp);
  QObject::connect(ended, &QSocketNotifier::activated, ended,
                   [ended, fd, failed = std::move(failed)] {
                     // Disabled before deletion so it cannot fire again while deletion is pending.
                     ended->setEnabled(false);
                     ended->deleteLater();
                     // Only a nonzero exit status from the opener counts as failure.
                     if (OpenerStatus(fd) != 0 && failed) failed();
                   });
}

DesktopDialogs ToolkitDialogs(const StringTable& strings) {
  DesktopDialogs d;
  d.warning = [&strings](QWidget* parent, const std::string& text) {
    ShowWarning(parent, strings, text);
  };
  d.info = &ShowInfo;
  d.question = &AskYesNo;
  d.openFiles = [](QWidget* parent, const QString& title, const QString& proposed,
                   const QStringList& filters) {
    // The first filter is preselected; with no filters, none is.
    QString selected = filters.isEmpty() ? QString() : filters.front();
    return QFileDialog::getOpenFileNames(parent, title, proposed, filters.join(";;"), &selected);
  };
  d.chooseFolder = [](QWidget* parent, const QString& title, const QString& start) {
    return QFileDialog::getExistingDirectory(parent, title, start);
  };
  d.openExternal = &OpenExternalOnDesktop;
  d.openWatched = &OpenWatchedOnDesktop;
  return d;
}

}  // namespace rondix
