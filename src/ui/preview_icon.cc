/*
 * Paints a square picture of the given pixel size on a transparent ground, antialiased: a rounded
 * light blue frame, a yellow sun and green hills.
 */
#include "ui/preview_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace rondix {

QIcon PreviewIcon(int pixels) {
  QPixmap picture(pixels, pixels);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // Everything is drawn in a 16 by 16 grid scaled to the size, so 32 pixels doubles every
  // coordinate.
  const qreal s = pixels / 16.0;
  p.scale(s, s);
  p.setPen(QPen(QColor(60, 60, 60), 1.2));
  p.setBrush(QColor(200, 228, 250));
  p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 1.5, 1.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(245, 190, 40));
  p.drawEllipse(QPointF(11, 6), 1.8, 1.8);
  QPainterPath hills;
  hills.moveTo(2.2, 12.8);
  hills.lineTo(6, 7);
  hills.lineTo(9, 10.5);
  hills.lineTo(10.5, 9);
  hills.lineTo(13.8, 12.8);
  hills.closeSubpath();
  p.setBrush(QColor(70, 150, 80));
  p.drawPath(hills);
  p.end();
  return QIcon(picture);
}

}  // namespace rondix
