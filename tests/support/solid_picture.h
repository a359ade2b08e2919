// One-colour pictures for theme tests: a PNG file's bytes, and a check that a loaded picture
// is that colour at that size.
#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

#include <string>

namespace rondix::fixture {

inline std::string SolidPng(QColor colour, int side) {
  QImage image(side, side, QImage::Format_ARGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return {bytes.constData(), static_cast<size_t>(bytes.size())};
}

inline bool IsSolid(const QImage& image, QColor colour, int side) {
  return image.size() == QSize(side, side) && image.pixel(side / 2, side / 2) == colour.rgba();
}

}  // namespace rondix::fixture
