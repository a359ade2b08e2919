/*
 * Blends a 32-bit layer with straight alpha into a 24-bit image, in place, over just the rectangle
 * the layer covers. It first checks the bitmap types, the depths and that the rectangle fits. It
 * then passes each pixel's three colour channels through BlendChannel.
 */
#include "overlay/layer_composite.h"

#include <initializer_list>

namespace rondix {

bool CompositeLayerAt(FIBITMAP* image, FIBITMAP* layer, int x, int y) {
  if (!image || !layer || FreeImage_GetImageType(image) != FIT_BITMAP ||
      FreeImage_GetImageType(layer) != FIT_BITMAP || FreeImage_GetBPP(image) != 24 ||
      FreeImage_GetBPP(layer) != 32) {
    return false;
  }
  const int width = static_cast<int>(FreeImage_GetWidth(layer));
  const int height = static_cast<int>(FreeImage_GetHeight(layer));
  const int imageHeight = static_cast<int>(FreeImage_GetHeight(image));
  // All checks come before any pixel is touched, so a refused layer leaves the image exactly as it
  // was.
  if (x < 0 || y < 0 || x + width > static_cast<int>(FreeImage_GetWidth(image)) ||
      y + height > imageHeight) {
    return false;
  }
  // Scan lines count from the bottom: the layer's bottom line lies on the image's line
  // imageHeight - (y + height).
  const int firstLine = imageHeight - (y + height);
  for (int line = 0; line < height; ++line) {
    const BYTE* over = FreeImage_GetScanLine(layer, line);
    // The image steps 3 bytes a pixel, so x pixels in is 3 * x bytes; the layer steps 4.
    BYTE* under = FreeImage_GetScanLine(image, firstLine + line) + 3 * x;
    for (int i = 0; i < width; ++i, over += 4, under += 3) {
      const uint8_t alpha = over[FI_RGBA_ALPHA];
      // At alpha 0, BlendChannel would give back the background anyway, since (255 * bg + 127) /
      // 255 is bg; this only skips the work.
      if (alpha == 0) continue;
      // FreeImage's FI_RGBA_* indices name the same byte positions in 24- and 32-bit pixels, so
      // one index serves both pointers.
      for (int channel : {FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE}) {
        under[channel] = BlendChannel(over[channel], under[channel], alpha);
      }
    }
  }
  return true;
}

}  // namespace rondix
