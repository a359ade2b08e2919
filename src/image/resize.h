// Resize step. With keep aspect on, the longer side of the image takes its target and the
// other side follows the image's proportions; the other target is ignored.
#pragma once
#include <FreeImage.h>

#include <cstdint>

#include "image/bitmap.h"
#include "image/pixel_limit.h"

namespace rondix {

struct ResizeParams {
  bool on = false;           // "Do Image Resize"
  int32_t width = 0;         // "Image Width", in widthUnit
  int32_t widthUnit = 0;     // "Image Width Unit": 0 pixels, 1 percent of the current size
  int32_t height = 0;        // "Image Height", in heightUnit
  int32_t heightUnit = 0;    // "Image Height Unit"
  bool keepAspect = false;   // "Keep Aspect Ratio"
  bool skipSmaller = false;  // "Image Resize Type" 1: only images reaching the target
                             // in some direction
  FREE_IMAGE_FILTER filter = FILTER_BICUBIC;  // "Image Resize Algorithm" (ResizeFilter)
  uint64_t maxPixels = kDefaultMaxPixels;     // the run's pixel limit
};

// Pixels: value. Percent: value / 100 * size, halves rounded to the even neighbour.
// Any other unit: 0.
int32_t ScaledSize(int32_t value, int32_t unit, int32_t size);

// FreeImage filter for an "Image Resize Algorithm" value; bicubic for unknown values.
FREE_IMAGE_FILTER ResizeFilter(int32_t algorithm);

// The image to continue with: the same bitmap when the size stays, else a new one. Empty
// (the file fails) when FreeImage cannot rescale, or when the result would exceed the pixel
// limit (params.maxPixels) or 2^24 pixels on a side.
Bitmap Resize(Bitmap image, const ResizeParams& params);

}  // namespace rondix
