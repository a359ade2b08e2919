/*
 * Maps the dither setting to a FreeImage method and runs the four colour steps, each taking a
 * Bitmap by value and returning the one to continue with. Before calling FreeImage, each step
 * widens depths it does not pass on as they are to 24 bits through To24Bits.
 */
#include "image/color_adjust.h"

#include <iterator>

namespace rondix {
namespace {

// Indexed by "Image Dither Algorithm"; the last four differ from FreeImage's order.
constexpr FREE_IMAGE_DITHER kDitherMethods[] = {
    FID_FS,         FID_BAYER4x4,   FID_BAYER8x8,     FID_BAYER16x16,
    FID_CLUSTER6x6, FID_CLUSTER8x8, FID_CLUSTER16x16,
};

}  // namespace

FREE_IMAGE_DITHER DitherMethod(int32_t algorithm) {
  // Negative values are caught before indexing, so for example both 7 and -1 give FID_FS.
  if (algorithm < 0 || algorithm >= static_cast<int32_t>(std::size(kDitherMethods))) {
    return FID_FS;
  }
  return kDitherMethods[algorithm];
}

Bitmap CorrectColors(Bitmap image, const ColorCorrectionParams& params) {
  if (!image || !params.on) return image;
  // FreeImage adjusts only 8-, 24- and 32-bit images; a 16-bit image would silently keep
  // its colours, so it is widened like the other depths.
  const unsigned depth = image.bpp();
  if (depth < 8 || depth == 16 || depth > 32) {
    image = To24Bits(std::move(image));
    // A failed widening has already unloaded the input, so the empty bitmap is handed on.
    if (!image) return image;
  }
  FreeImage_AdjustColors(image.get(), params.brightness, params.contrast, params.gamma,
                         params.invert ? TRUE : FALSE);
  return image;
}

Bitmap Greyscale(Bitmap image, const GreyscaleParams& params) {
  if (!image || !params.on) return image;
  if (image.bpp() > 32) {
    image = To24Bits(std::move(image));
    if (!image) return image;
  }
  // reset unloads the input once the grey copy exists; a failed conversion leaves the result
  // empty.
  image.reset(FreeImage_ConvertToGreyscale(image.get()));
  return image;
}

Bitmap Threshold(Bitmap image, const ThresholdParams& params) {
  if (!image || !params.on) return image;
  const unsigned depth = image.bpp();
  if (depth > 32 || depth < 4) {
    image = To24Bits(std::move(image));
    if (!image) return image;
  }
  // Only the low byte counts: 384 & 0xFF is 128, the same level as 128.
  const auto level = static_cast<BYTE>(params.level & 0xFF);
  image.reset(FreeImage_Threshold(image.get(), level));
  return image;
}

Bitmap Dither(Bitmap image, const DitherParams& params) {
  if (!image || !params.on) return image;
  const unsigned depth = image.bpp();
  if (depth > 32 || depth < 4) {
    image = To24Bits(std::move(image));
    if (!image) return image;
  }
  image.reset(FreeImage_Dither(image.get(), params.method));
  return image;
}

}  // namespace rondix
