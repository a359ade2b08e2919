// The list of the files a run could not convert, one "PATH: reason" line each (the reasons
// the console prints on standard error), to read and copy.
#pragma once
#include <QDialog>

#include <string>
#include <vector>

#include "storage/string_table.h"

class QPlainTextEdit;
class QPushButton;

namespace rondix {

class FailedFilesDialog : public QDialog {
  Q_OBJECT

 public:
  FailedFilesDialog(QWidget* parent, const StringTable& strings,
                    const std::vector<std::string>& lines);

  QPlainTextEdit* list() const { return list_; }
  QPushButton* closeButton() const { return close_; }

 private:
  QPlainTextEdit* list_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace rondix
