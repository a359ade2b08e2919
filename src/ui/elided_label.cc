/*
 * Draws the text cut in the middle to the current contents width, with the whole text as tooltip
 * only while it is cut. Painting and the tooltip both use shownText, so they always agree.
 */
#include "ui/elided_label.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace rondix {

QString ElidedLabel::shownText() const {
  return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

QString ElidedLabel::cutText() const { return shownText() != text() ? text() : QString(); }

QSize ElidedLabel::minimumSizeHint() const {
  // Any width will do: the text is cut to fit, so a long one does not widen the window.
  return {0, QLabel::minimumSizeHint().height()};
}

QSize ElidedLabel::sizeHint() const { return {0, QLabel::sizeHint().height()}; }

bool ElidedLabel::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const QString whole = cutText();
    // Nothing is cut, so any shown tooltip is hidden. Returning true still keeps QLabel from
    // showing its own tooltip.
    if (whole.isEmpty()) {
      QToolTip::hideText();
      event->ignore();
    } else {
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), whole, this);
    }
    return true;
  }
  return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawFrame(&painter);
  // Paints shownText rather than text(), so text() keeps the whole string.
  style()->drawItemText(&painter, contentsRect(),
                        QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                        isEnabled(), shownText(), foregroundRole());
}

}  // namespace rondix
