#include "image/rotation.h"

namespace rondix {

bool Turns(const RotationParams& params) {
  return params.on && params.angle > 0 && params.angle < 360;
}

Bitmap Rotate(Bitmap image, const RotationParams& params) {
  if (!image || !Turns(params)) return image;
  const int32_t angle = params.angle;

  const unsigned depth = image.bpp();
  if (depth <= 16 || depth > 32) {
    image = To24Bits(std::move(image));
    if (!image) return image;
  }

  switch (params.type) {
    case 0: image.reset(FreeImage_Rotate(image.get(), angle, &params.back)); return image;
    case 1: {
      const double centreX = image.width() / 2.0;
      const double centreY = image.height() / 2.0;
      image.reset(FreeImage_RotateEx(image.get(), angle, 0.0, 0.0, centreX, centreY, FALSE));
      return image;
    }
    default: return image;
  }
}

}  // namespace rondix
