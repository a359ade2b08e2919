// Rotation step, by whole degrees: only 1..359 rotate.
//
// Simple rotation grows the canvas to hold the whole picture and fills the uncovered corners
// with the back colour (alpha 0 on 32-bit images). Advanced rotation keeps the size, turns
// about the centre and lets FreeImage fill the corners. Images of other depths than 24 and
// 32 bits are rotated as 24-bit images.
#pragma once
#include <FreeImage.h>

#include <cstdint>

#include "image/bitmap.h"

namespace rondix {

struct RotationParams {
  bool on = false;    // "Do Image Rotation"
  int32_t angle = 0;  // "Image Rotation", counter-clockwise
  int32_t type = 0;   // "Image Rotation Type": 0 simple, 1 advanced; others only widen
  RGBQUAD back{};     // "Image Rotation Back Color", for simple rotation
};

// Whether the parameters turn (or widen) an image at all.
bool Turns(const RotationParams& params);

// The image to continue with: the same bitmap when nothing turns, else a new one.
Bitmap Rotate(Bitmap image, const RotationParams& params);

}  // namespace rondix
