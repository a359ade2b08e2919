/*
 * Copies a straight-alpha RgbaImage channel by channel into a new 32-bit FreeImage bitmap,
 * flipping the row order on the way.
 */
#include "draw/freeimage_layer.h"

namespace rondix {

Bitmap ToFreeImage(const RgbaImage& image) {
  // An image with no pixels gives an empty Bitmap without calling FreeImage.
  if (image.width <= 0 || image.height <= 0) return Bitmap();
  Bitmap bitmap(FreeImage_Allocate(image.width, image.height, 32, FI_RGBA_RED_MASK,
                                   FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
  if (!bitmap) return bitmap;
  for (int y = 0; y < image.height; ++y) {
    // FreeImage keeps its rows bottom-up.
    BYTE* line = FreeImage_GetScanLine(bitmap.get(), image.height - 1 - y);
    // The row offset is computed in size_t, so y × width cannot overflow int on a large image.
    const Rgba* source = &image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width)];
    // The FI_RGBA_* indices place each channel where the masks passed to FreeImage_Allocate put
    // it, on either byte order.
    for (int x = 0; x < image.width; ++x, line += 4) {
      line[FI_RGBA_RED] = source[x].red;
      line[FI_RGBA_GREEN] = source[x].green;
      line[FI_RGBA_BLUE] = source[x].blue;
      line[FI_RGBA_ALPHA] = source[x].alpha;
    }
  }
  return bitmap;
}

}  // namespace rondix
