// Pictures of a preview as the toolkit draws them.
#pragma once
#include <QImage>
#include <QSize>

#include "image/bitmap.h"

namespace rondix {

// The bitmap as premultiplied ARGB, top row first; a null image for none. Palette and grey
// pictures show their colours, a picture without alpha is opaque.
QImage DisplayImage(const Bitmap& bitmap);

// The picture made smaller to fit `box`, keeping its shape; never made larger.
QImage FittedImage(const QImage& image, QSize box);

}  // namespace rondix
