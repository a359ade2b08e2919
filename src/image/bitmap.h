// A FreeImage bitmap owned by a value: moved from step to step, released however the code
// leaves. An empty Bitmap is "no image"; every step hands an empty one on as it got it.
#pragma once
#include <FreeImage.h>

#include <cstddef>
#include <utility>

namespace rondix {

class Bitmap {
 public:
  Bitmap() = default;
  explicit Bitmap(FIBITMAP* image) noexcept : image_(image) {}
  Bitmap(Bitmap&& other) noexcept : image_(other.release()) {}
  Bitmap& operator=(Bitmap&& other) noexcept {
    reset(other.release());
    return *this;
  }
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
  ~Bitmap() { reset(); }

  FIBITMAP* get() const noexcept { return image_; }
  explicit operator bool() const noexcept { return image_ != nullptr; }

  // Gives up ownership without unloading.
  FIBITMAP* release() noexcept {
    FIBITMAP* image = image_;
    image_ = nullptr;
    return image;
  }

  // Takes `image` and unloads the one held before. Handing back the very bitmap held keeps
  // it, so the result of a FreeImage call can always go straight in, and a failed call
  // (null) leaves no image.
  void reset(FIBITMAP* image = nullptr) noexcept {
    if (image == image_) return;
    FIBITMAP* old = image_;
    image_ = image;
    if (old) FreeImage_Unload(old);
  }

  // 0 for no image.
  unsigned width() const { return image_ ? FreeImage_GetWidth(image_) : 0; }
  unsigned height() const { return image_ ? FreeImage_GetHeight(image_) : 0; }
  unsigned bpp() const { return image_ ? FreeImage_GetBPP(image_) : 0; }

  friend bool operator==(const Bitmap& image, std::nullptr_t) noexcept { return !image; }

 private:
  FIBITMAP* image_ = nullptr;
};

// The image at 24 bits per pixel, the way FreeImage makes it; empty when it cannot.
inline Bitmap To24Bits(Bitmap image) {
  if (image) image.reset(FreeImage_ConvertTo24Bits(image.get()));
  return image;
}

}  // namespace rondix
