/*
 * Mirrors the bitmap in place per the flip settings; an empty one passes straight through.
 */
#include "image/flip.h"

namespace rondix {

Bitmap Flip(Bitmap image, const FlipParams& params) {
  if (!image) return image;
  if (params.horizontal) FreeImage_FlipHorizontal(image.get());
  if (params.vertical) FreeImage_FlipVertical(image.get());
  return image;
}

}  // namespace rondix
