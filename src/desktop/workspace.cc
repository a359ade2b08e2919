/*
 * Small helpers shared by the workspace commands: UTF-8 conversion between std strings and
 * QString, string-table lookup copied into a std::string, and writing the status bar.
 */
#include "desktop/workspace.h"

#include <QLabel>

namespace rondix {

QString QStr(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

std::string Text(const Workspace& ctx, std::string_view group, std::string_view key) {
  return std::string(ctx.strings.GetText(group, key));
}

void SetStatus(const Workspace& ctx, const std::string& text) {
  // Without a status field nothing is written.
  if (ctx.form.statusField != nullptr) ctx.form.statusField->setText(QStr(text));
}

}  // namespace rondix
