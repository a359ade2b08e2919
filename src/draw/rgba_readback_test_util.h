// Reading a 32-bit FreeImage bitmap back into straight RGBA, for tests of the hand-over.
#pragma once
#include <FreeImage.h>

#include <optional>

#include "draw/rgba_image.h"

namespace rondix {

// The pixels of a 32-bit bitmap; nothing for another depth or type.
inline std::optional<RgbaImage> FromFreeImage(FIBITMAP* bitmap) {
  if (!bitmap || FreeImage_GetImageType(bitmap) != FIT_BITMAP || FreeImage_GetBPP(bitmap) != 32) {
    return std::nullopt;
  }
  const int width = static_cast<int>(FreeImage_GetWidth(bitmap));
  const int height = static_cast<int>(FreeImage_GetHeight(bitmap));
  std::optional<RgbaImage> image = MakeRgbaImage(width, height);
  if (!image) return std::nullopt;
  for (int y = 0; y < height; ++y) {
    const BYTE* line = FreeImage_GetScanLine(bitmap, height - 1 - y);
    for (int x = 0; x < width; ++x, line += 4) {
      image->At(x, y) = {line[FI_RGBA_RED], line[FI_RGBA_GREEN], line[FI_RGBA_BLUE],
                         line[FI_RGBA_ALPHA]};
    }
  }
  return image;
}

}  // namespace rondix
