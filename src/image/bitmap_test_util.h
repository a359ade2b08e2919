// Small in-memory bitmaps for the engine's unit tests. Coordinates are top-down (row 0 is
// the top of the picture), unlike FreeImage's bottom-up scan lines.
#pragma once
#include <FreeImage.h>

#include "image/bitmap.h"

namespace rondix::testing {

inline RGBQUAD Rgb(BYTE red, BYTE green, BYTE blue, BYTE alpha = 0) {
  RGBQUAD color{};
  color.rgbRed = red;
  color.rgbGreen = green;
  color.rgbBlue = blue;
  color.rgbReserved = alpha;
  return color;
}

inline bool SameRgb(RGBQUAD a, RGBQUAD b) {
  return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue;
}

inline void SetRgb(FIBITMAP* image, int x, int y, RGBQUAD color) {
  FreeImage_SetPixelColor(image, static_cast<unsigned>(x),
                          FreeImage_GetHeight(image) - 1 - static_cast<unsigned>(y), &color);
}

inline RGBQUAD GetRgb(FIBITMAP* image, int x, int y) {
  RGBQUAD color{};
  FreeImage_GetPixelColor(image, static_cast<unsigned>(x),
                          FreeImage_GetHeight(image) - 1 - static_cast<unsigned>(y), &color);
  return color;
}

inline BYTE GetIndex(FIBITMAP* image, int x, int y) {
  BYTE index = 0;
  FreeImage_GetPixelIndex(image, static_cast<unsigned>(x),
                          FreeImage_GetHeight(image) - 1 - static_cast<unsigned>(y), &index);
  return index;
}

// A 16-, 24- or 32-bit image filled with one colour (alpha from `fill`).
inline Bitmap MakeImage(int width, int height, int bpp, RGBQUAD fill = Rgb(0, 0, 0)) {
  Bitmap image(bpp == 16 ? FreeImage_Allocate(width, height, 16, FI16_555_RED_MASK,
                                              FI16_555_GREEN_MASK, FI16_555_BLUE_MASK)
                         : FreeImage_Allocate(width, height, bpp));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) SetRgb(image.get(), x, y, fill);
  }
  return image;
}

// An 8-bit image with a grey ramp palette, every pixel set to `level`.
inline Bitmap MakeGrey(int width, int height, BYTE level) {
  Bitmap image(FreeImage_Allocate(width, height, 8));
  RGBQUAD* palette = FreeImage_GetPalette(image.get());
  for (int i = 0; i < 256; ++i) palette[i] = Rgb(BYTE(i), BYTE(i), BYTE(i));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      FreeImage_SetPixelIndex(image.get(), static_cast<unsigned>(x), static_cast<unsigned>(y),
                              &level);
    }
  }
  return image;
}

}  // namespace rondix::testing
