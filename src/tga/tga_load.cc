/*
 * Turns a path into a decoded bitmap. LoadTargaFile opens the file, runs InspectTarga on it, then
 * decodes through the same handle with ReadTarga or FreeImage as the inspection chose. It closes
 * the file and checks the result against the header. Each failure leaves a reason string and no
 * image, and the two LoadTarga overloads keep only the image. ApplyTgaAlpha finally gives the
 * alpha channel the meaning the inspection found, making it opaque where it holds no alpha.
 */
#include "tga/tga_load.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>

#include "image/stdio_io.h"
#include "platform/regular_file.h"
#include "tga/tga_read.h"

namespace rondix {
namespace {

// Reads the fourth byte of every pixel, so it is only called on 32-bit bitmaps; an image with no
// rows or columns counts as all zero.
bool AllAlphaZero(FIBITMAP* image) {
  const unsigned width = FreeImage_GetWidth(image);
  const unsigned height = FreeImage_GetHeight(image);
  for (unsigned y = 0; y < height; ++y) {
    const BYTE* line = FreeImage_GetScanLine(image, static_cast<int>(y));
    for (unsigned x = 0; x < width; ++x) {
      if (line[4 * x + FI_RGBA_ALPHA] != 0) return false;
    }
  }
  return true;
}

void MakeOpaque(FIBITMAP* image) {
  const unsigned width = FreeImage_GetWidth(image);
  const unsigned height = FreeImage_GetHeight(image);
  for (unsigned y = 0; y < height; ++y) {
    BYTE* line = FreeImage_GetScanLine(image, static_cast<int>(y));
    for (unsigned x = 0; x < width; ++x) line[4 * x + FI_RGBA_ALPHA] = 0xFF;
  }
}

}  // namespace

void ApplyTgaAlpha(FIBITMAP* image, TgaAlpha alpha) {
  if (!image || FreeImage_GetImageType(image) != FIT_BITMAP) return;
  const unsigned bpp = FreeImage_GetBPP(image);
  if (alpha == TgaAlpha::Ignore) {
    if (bpp == 32) MakeOpaque(image);
    // An 8-bit image has no alpha bytes to rewrite, so ignoring alpha means dropping its
    // transparency table instead.
    if (bpp == 8 && FreeImage_IsTransparent(image))
      FreeImage_SetTransparencyTable(image, nullptr, 0);
  } else if (alpha == TgaAlpha::Undeclared) {
    // Writers that leave the attribute bits at 0 either fill the fourth byte with zeros
    // (taken as alpha, the picture would vanish) or still store a real alpha in it.
    if (bpp == 32 && AllAlphaZero(image)) MakeOpaque(image);
  }
}

Bitmap LoadTarga(const std::string& path) { return LoadTarga(path, MaxPixelsFromEnvironment()); }

Bitmap LoadTarga(const std::string& path, uint64_t maxPixels) {
  return std::move(LoadTargaFile(path, maxPixels).image);
}

LoadedTarga LoadTargaFile(const std::string& path, uint64_t maxPixels) {
  LoadedTarga result;
  FileRefusal refusal;
  std::FILE* file = OpenRegularFile(path, &refusal);
  if (!file) {
    result.reason = TgaRefusalText(TgaRefusal::CannotOpen, FileRefusalText(refusal));
    return result;
  }
  const TgaInfo info = InspectTarga(file, maxPixels);
  result.inspected = info.ok;
  Bitmap image;
  if (info.ok && info.decoder == TgaDecoder::Own) {
    image = ReadTarga(file, info);
  } else if (info.ok && fseeko(file, 0, SEEK_SET) == 0) {
    FreeImageIO io = StdioIo();
    image.reset(FreeImage_LoadFromHandle(FIF_TARGA, &io, static_cast<fi_handle>(file), 0));
  }
  std::fclose(file);
  // Tested before !info.ok, so an over-limit file gets this size message instead of the generic
  // refusal text. For example, 20000 x 20000 against a limit of 100000000 reports both numbers.
  if (info.refusal == TgaRefusal::OverPixelLimit) {
    // A sound file, only too big for a step that needs the whole picture.
    result.reason =
        "too large for a step that needs the whole picture: " + std::to_string(info.width) + "x" +
        std::to_string(info.height) + " pixels, larger than the pixel limit of " +
        std::to_string(maxPixels) + " (RONDIX_MAX_PIXELS)";
    return result;
  }
  if (!info.ok) {
    result.reason = InvalidTgaReason(info.refusal, info.refusalValue);
    return result;
  }
  if (!image) {
    result.reason = "the TGA decoder could not read it";
    return result;
  }
  // A decoder whose output size disagrees with the header's width and height is treated as failed,
  // not passed on.
  if (image.width() != info.width || image.height() != info.height) {
    result.reason = "the decoded size differs from the header";
    return result;
  }
  ApplyTgaAlpha(image.get(), info.alpha);
  result.image = std::move(image);
  return result;
}

}  // namespace rondix
