// Hand-over of a drawn layer to FreeImage: the pixels are copied as they are (straight
// alpha) into a 32-bit bitmap, which is lossless for 8-bit RGBA.
#pragma once
#include <FreeImage.h>

#include "draw/rgba_image.h"
#include "image/bitmap.h"

namespace rondix {

// A new 32-bit bitmap with alpha holding `image`; none when FreeImage cannot allocate it.
Bitmap ToFreeImage(const RgbaImage& image);

}  // namespace rondix
