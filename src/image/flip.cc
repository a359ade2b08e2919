#include "image/flip.h"

namespace rondix {

void ApplyFlip(FIBITMAP* image, const SettingsStore& settings) {
  if (!image) return;
  if (settings.Int(setting::kDoImageFlipHorizontal) != 0) FreeImage_FlipHorizontal(image);
  if (settings.Int(setting::kDoImageFlipVertical) != 0) FreeImage_FlipVertical(image);
}

}  // namespace rondix
