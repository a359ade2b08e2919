// FreeImage bitmaps owned by a value: released however the code leaves.
#pragma once
#include <FreeImage.h>

#include <memory>

namespace rondix {

struct BitmapUnload {
  void operator()(FIBITMAP* image) const { FreeImage_Unload(image); }
};

using Bitmap = std::unique_ptr<FIBITMAP, BitmapUnload>;

}  // namespace rondix
