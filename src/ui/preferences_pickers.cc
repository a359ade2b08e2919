/*
 * Wraps the toolkit's modal colour, font, file and question dialogs into one PreferencesPickers
 * record, and reduces font family names to the plain name. Each picker reports a cancel the same
 * way: nothing, an empty text or false.
 */
#include "ui/preferences_pickers.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QMessageBox>

#include <memory>

#include "ui/font_picker.h"

namespace rondix {

QString FamilyWithoutFoundry(const QString& family) {
  const qsizetype open = family.lastIndexOf(QStringLiteral(" ["));
  // The bracket must follow at least one character and must close the text. "C059 [urw]" becomes
  // "C059", while "[odd]" (bracket at 0) and "Name [x] Bold" (no closing ']') come back unchanged.
  if (open <= 0 || !family.endsWith(QLatin1Char(']'))) return family;
  return family.left(open);
}

// QFontInfo reports the family the font was actually matched to, not the name asked for, and only
// then is the foundry stripped.
QString PickedFamily(const QFont& font) { return FamilyWithoutFoundry(QFontInfo(font).family()); }

PreferencesPickers ToolkitPreferencesPickers() {
  PreferencesPickers p;
  p.pickColor = [](QWidget* parent, const QColor& preset) -> std::optional<QColor> {
    const QColor picked = QColorDialog::getColor(preset, parent);
    if (!picked.isValid()) return std::nullopt;
    return picked;
  };
  p.pickFont = [](QWidget* parent, const PickedFont& preset) -> std::optional<PickedFont> {
    const std::unique_ptr<QFontDialog> dialog(NewFontPicker(parent, preset));
    if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    return PickedFontOf(dialog->selectedFont());
  };
  p.openFile = [](QWidget* parent, const QString& title, const QString& preset,
                  const QStringList& filters) {
    // The first filter is passed as the selected one so it is active when the dialog opens. With
    // no filters, none is chosen.
    QString selected = filters.isEmpty() ? QString() : filters.front();
    return QFileDialog::getOpenFileName(parent, title, preset, filters.join(QStringLiteral(";;")),
                                        &selected);
  };
  p.askYesNo = [](QWidget* parent, const QString& title, const QString& text) {
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  };
  return p;
}

}  // namespace rondix
