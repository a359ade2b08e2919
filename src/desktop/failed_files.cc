#include "desktop/failed_files.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/workspace.h"

namespace rondix {

FailedFilesDialog::FailedFilesDialog(QWidget* parent, const StringTable& strings,
                                     const std::vector<std::string>& lines)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  setWindowTitle(QStr(strings.GetText("Desktop", "Files Not Converted")));
  list_ = new QPlainTextEdit(this);
  list_->setReadOnly(true);
  // One file a line, wrapped at the window's width (within a long path too) so that no
  // reason is cut off; copied, each is one line again.
  list_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  list_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  QString text;
  for (const std::string& line : lines) text += QStr(line) + QLatin1Char('\n');
  text.chop(1);
  list_->setPlainText(text);
  close_ = new QPushButton(QStr(strings.GetText("Desktop", "Close")), this);
  close_->setDefault(true);
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  resize(520, 240);
}

}  // namespace rondix
