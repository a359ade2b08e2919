/*
 * Draws the about box's banner into an image. DrawAboutBanner fills the canvas with the paper
 * colour and lays a translucent stroke behind everything. It then draws, from left to right, a
 * sheet labelled TGA, an arrow, a framed landscape labelled PNG, the title and subtitle, and three
 * stars. Poly, Box and Star build closed painter paths in pixel coordinates, and Sheet and
 * Landscape place theirs at a given x with fixed y values. Label changes the shared painter's font
 * and pen, so every text call sets both again. BeginSketch must come before any drawing, and the
 * painter is ended before the image is converted.
 */
#include "ui/about_banner.h"

#include <QFont>
#include <QPainterPath>
#include <QPolygonF>
#include <initializer_list>

#include "ui/sketch.h"

namespace rondix {
namespace {

// The icons' marker colours.
const QColor kPaper(0xff, 0xfc, 0xf2);
const QColor kPaperShade(0xe8, 0xe0, 0xcd);
const QColor kSky(0xb4, 0xdc, 0xf6);
const QColor kBlue(0x4f, 0x9f, 0xde);
const QColor kGreen(0x5d, 0xb8, 0x62);
const QColor kOrange(0xf2, 0x94, 0x3c);
const QColor kYellow(0xf7, 0xc8, 0x56);

// Closing the subpath joins the last point back to the first, so callers list each corner only
// once.
QPainterPath Poly(std::initializer_list<QPointF> points) {
  QPainterPath path;
  path.addPolygon(QPolygonF(QList<QPointF>(points)));
  path.closeSubpath();
  return path;
}

QPainterPath Box(double x, double y, double w, double h, double r) {
  QPainterPath path;
  path.addRoundedRect(QRectF(x, y, w, h), r, r);
  return path;
}

// The eight points alternate between tips at distance outer on the axes and corners at (±inner,
// ±inner). For example, Star(300, 14, 7, 2.2) has its top tip at (300, 7) and its first corner at
// (302.2, 11.8).
QPainterPath Star(double cx, double cy, double outer, double inner) {
  return Poly({{cx, cy - outer},
               {cx + inner, cy - inner},
               {cx + outer, cy},
               {cx + inner, cy + inner},
               {cx, cy + outer},
               {cx - inner, cy + inner},
               {cx - outer, cy},
               {cx - inner, cy - inner}});
}

// The text is centred in box. If DejaVu Sans is missing, the SansSerif style hint lets Qt fall
// back to another sans-serif face. The font and pen stay set on the painter after the call.
void Label(SketchCanvas& c, const QRectF& box, const QString& text, int pixels, bool bold,
           QColor colour) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  font.setBold(bold);
  c.painter.setFont(font);
  c.painter.setPen(colour);
  c.painter.drawText(box, Qt::AlignCenter, text);
}

// A sheet with a folded corner and the format's name on it.
void Sheet(SketchCanvas& c, double x, const QString& format) {
  // The top edge stops at x + 19 and the diagonal runs to (x + 26, 11), which cuts off the corner
  // the fold covers.
  SketchShape(c, Poly({{x, 4}, {x + 19, 4}, {x + 26, 11}, {x + 26, 36}, {x, 36}}), kPaper);
  SketchShape(c, Poly({{x + 19, 4}, {x + 19, 11}, {x + 26, 11}}), kPaperShade);
  // The label box reaches 1 pixel past this tag on each side, so the 8-pixel bold text is centred
  // over the tag with room to spare.
  SketchFill(c, Box(x + 3, 20, 20, 10, 1.5), kBlue);
  Label(c, QRectF(x + 1, 19, 24, 12), format, 8, true, Qt::white);
}

// A framed landscape, like the icons' pictures, with its format's name.
void Landscape(SketchCanvas& c, double x, const QString& format) {
  SketchShape(c, Box(x, 5, 36, 30, 2), kPaper);
  SketchFill(c, Box(x + 3, 8, 30, 24, 1), kSky);
  // The hills share the sky box's bottom edge at y 32, so no sky shows below them.
  SketchFill(c,
             Poly({{x + 3, 32},
                   {x + 3, 24},
                   {x + 12, 16},
                   {x + 20, 25},
                   {x + 26, 20},
                   {x + 33, 26},
                   {x + 33, 32}}),
             kGreen);
  QPainterPath sun;
  sun.addEllipse(QPointF(x + 26, 13), 3, 3);
  SketchFill(c, sun, kYellow);
  // The orange tag covers the lower hills, so the PNG label reads against a plain background.
  SketchFill(c, Box(x + 8, 25, 20, 9, 1.5), kOrange);
  Label(c, QRectF(x + 8, 24, 20, 11), format, 8, true, Qt::white);
}

}  // namespace

QImage DrawAboutBanner() {
  // The premultiplied format is the one QPainter draws into fastest. The result is converted to
  // plain ARGB32 at the end.
  QImage image(kAboutBannerWidth, kAboutBannerHeight, QImage::Format_ARGB32_Premultiplied);
  SketchCanvas c;
  // One design unit per pixel: the banner is drawn at its only size.
  BeginSketch(c, image, kAboutBannerHeight, SketchSeed("AboutBanner", kAboutBannerWidth));
  c.ink = 1.7;  // the icons' 40-pixel outline looks heavy beside text
  // The opaque fill reaches every corner, so the banner has no transparent pixels.
  c.painter.fillRect(QRectF(0, 0, kAboutBannerWidth, kAboutBannerHeight), kPaper);

  // A highlighter stroke behind everything, ragged at both ends.
  SketchFill(c, Poly({{4, 9}, {352, 6}, {356, 20}, {350, 34}, {8, 33}, {2, 21}}),
             QColor(kSky.red(), kSky.green(), kSky.blue(), 150));

  Sheet(c, 14, QStringLiteral("TGA"));
  // The shaft runs from x 46 to 62 and the head points to (72, 20). This keeps the arrow between
  // the sheet, which ends at 40 (14 + 26), and the landscape, which starts at 78.
  QPainterPath arrow = Poly({{46, 17}, {62, 17}, {62, 12}, {72, 20}, {62, 28}, {62, 23}, {46, 23}});
  SketchShape(c, arrow, kOrange);
  Landscape(c, 78, QStringLiteral("PNG"));

  Label(c, QRectF(126, 2, 150, 26), QStringLiteral("Pelloran"), 22, true, InkColour());
  Label(c, QRectF(126, 25, 150, 13), QStringLiteral("TGA to PNG"), 10, false, InkColour());

  SketchShape(c, Star(300, 14, 7, 2.2), kYellow);
  SketchShape(c, Star(322, 27, 5, 1.6), kOrange);
  SketchShape(c, Star(338, 12, 4, 1.3), kGreen);
  // Ending the painter finishes all drawing before the image is copied into its new format.
  c.painter.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace rondix
