// A one-line label that never asks for more width than it gets: a text too long for it shows
// its beginning and end with "…" between, and the whole text as its tooltip. text() stays the
// whole text.
#pragma once
#include <QLabel>

namespace rondix {

class ElidedLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

  // What the label shows at its width now.
  QString shownText() const;
  // The whole text while it is cut, else empty (no tooltip).
  QString cutText() const;

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace rondix
