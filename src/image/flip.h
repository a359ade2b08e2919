// Flip step, in place: `horizontal` mirrors left-right, then `vertical` mirrors top-bottom
// (both together turn the image by 180 degrees).
#pragma once
#include "image/bitmap.h"

namespace rondix {

struct FlipParams {
  bool horizontal = false;  // "Do Image Flip Horizontal"
  bool vertical = false;    // "Do Image Flip Vertical"
};

// The same bitmap, mirrored.
Bitmap Flip(Bitmap image, const FlipParams& params);

}  // namespace rondix
