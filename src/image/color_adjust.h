// Colour steps, in pipeline order: colour correction (brightness, contrast, gamma, invert),
// greyscale, threshold and dither. Each does nothing when it is off, and returns the image
// to continue with: the same bitmap when it works in place or does nothing, else a new one.
// FreeImage does the pixel work; each step first brings the image to a depth the FreeImage
// call accepts.
#pragma once
#include <FreeImage.h>

#include <cstdint>

#include "image/bitmap.h"

namespace rondix {

struct ColorCorrectionParams {
  bool on = false;         // "Do Image Color Correction"
  int32_t brightness = 0;  // "Image Brightness", percent
  int32_t contrast = 0;    // "Image Contrast", percent
  float gamma = 1.0f;      // "Image Gamma": 1.0 keeps the tones
  bool invert = false;     // "Image Invert"
};

struct GreyscaleParams {
  bool on = false;  // "Do Image Greyscale"
};

struct ThresholdParams {
  bool on = false;    // "Do Image Threshold"
  int32_t level = 0;  // "Image Threshold": its low byte is the level
};

struct DitherParams {
  bool on = false;                    // "Do Image Dither"
  FREE_IMAGE_DITHER method = FID_FS;  // "Image Dither Algorithm" (DitherMethod)
};

// Images of 8, 24 and 32 bits keep their depth; others become 24-bit first.
Bitmap CorrectColors(Bitmap image, const ColorCorrectionParams& params);

// An 8-bit grey image; alpha is dropped.
Bitmap Greyscale(Bitmap image, const GreyscaleParams& params);

// A 1-bit image: black below the level, white from it up.
Bitmap Threshold(Bitmap image, const ThresholdParams& params);

// A 1-bit image dithered with the method.
Bitmap Dither(Bitmap image, const DitherParams& params);

// FreeImage method for an "Image Dither Algorithm" value; Floyd-Steinberg for unknown values.
FREE_IMAGE_DITHER DitherMethod(int32_t algorithm);

}  // namespace rondix
