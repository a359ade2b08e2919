#include "desktop/preview_picture.h"

#include <FreeImage.h>

#include <cstring>

namespace rondix {

QImage DisplayImage(const Bitmap& bitmap) {
  if (!bitmap) return {};
  // A 32-bit bitmap is read where it is; any other depth through one conversion.
  Bitmap converted;
  FIBITMAP* source = bitmap.get();
  if (bitmap.bpp() != 32 || FreeImage_GetImageType(source) != FIT_BITMAP) {
    converted.reset(FreeImage_ConvertTo32Bits(source));
    source = converted.get();
    if (source == nullptr) return {};
  }
  const int width = static_cast<int>(FreeImage_GetWidth(source));
  const int height = static_cast<int>(FreeImage_GetHeight(source));
  // FreeImage's 32-bit pixels are B, G, R, A in memory, as QImage's ARGB32 on this byte order.
  QImage image(width, height, QImage::Format_ARGB32);
  if (image.isNull()) return {};
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    std::memcpy(image.scanLine(y), FreeImage_GetScanLine(source, height - 1 - y), rowBytes);
  }
  image.convertTo(QImage::Format_ARGB32_Premultiplied);
  return image;
}

QImage FittedImage(const QImage& image, QSize box) {
  if (image.isNull() || box.isEmpty()) return {};
  if (image.width() <= box.width() && image.height() <= box.height()) return image;
  return image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace rondix
