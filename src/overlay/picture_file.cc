/*
 * Reads a watermark picture from a regular file into an RgbaImage with straight alpha, choosing
 * the decoder by the file's first bytes. libpng and libjpeg decode PNG and JPEG from the open
 * FILE. For BMP, the FILE is closed and FreeImage reloads the file by path. Each decoder checks
 * the declared size against the pixel limit before making pixel memory, fills rows top first as
 * 8-bit RGBA, and sets whether the file carries alpha. libpng and libjpeg report fatal errors by
 * longjmp back into their reader, which then destroys the decoder and returns false.
 */
#include "overlay/picture_file.h"

#include <FreeImage.h>
#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "image/bitmap.h"
#include "platform/regular_file.h"

namespace rondix {
namespace {

enum class PictureKind { Unknown, Png, Jpeg, Bmp };

// size is how many of the eight head bytes were actually read, so a short file can still match
// JPEG (3 bytes) or BMP (2 bytes).
PictureKind Recognise(const unsigned char* head, size_t size) {
  static constexpr unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= 8 && std::memcmp(head, kPng, 8) == 0) return PictureKind::Png;
  if (size >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return PictureKind::Jpeg;
  if (size >= 2 && head[0] == 'B' && head[1] == 'M') return PictureKind::Bmp;
  return PictureKind::Unknown;
}

// Each side is at most INT32_MAX, so the product fits in 64 bits; zero sides are refused. Example:
// 64 x 64 = 4096 passes a limit of 4096 and fails one of 4095.
bool SizeAllowed(uint64_t width, uint64_t height, uint64_t maxPixels) {
  return width > 0 && height > 0 && width <= INT32_MAX && height <= INT32_MAX &&
         width * height <= maxPixels;
}

// libpng reports errors by longjmp; nothing with a destructor is created between the
// setjmp and the last libpng call.
void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
// Warnings are dropped, so libpng prints nothing.
void PngWarning(png_structp, png_const_charp) {}

bool ReadPng(FILE* file, uint64_t maxPixels, Picture& out) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // rows and image are made before setjmp, so a longjmp never skips their construction. ok is
  // volatile, so after a longjmp it reliably holds the last value stored.
  std::vector<png_bytep> rows;
  std::optional<RgbaImage> image;
  volatile bool ok = false;
  // setjmp gives 0 on the way in; when PngError jumps back it gives 1, and control goes straight
  // to the cleanup.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    // The size comes from the header alone, so this check runs before any pixel memory is made.
    if (SizeAllowed(width, height, maxPixels)) {
      out.hasAlpha =
          (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
      png_set_expand(png);  // palette and low-depth grey to 8 bits, transparency to alpha
      png_set_strip_16(png);
      png_set_gray_to_rgb(png);
      // Only files without alpha get a filler byte. Together with expand, strip_16 and
      // gray_to_rgb, every row then comes out as 4 bytes a pixel, R G B A.
      if (!out.hasAlpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
      // Lets png_read_image run every interlace pass itself.
      png_set_interlace_handling(png);
      png_read_update_info(png, info);
      image = MakeRgbaImage(static_cast<int>(width), static_cast<int>(height));
      // After the transforms, the row size must match the 4-byte Rgba layout; otherwise nothing is
      // read and the result is false.
      if (image && png_get_rowbytes(png, info) == static_cast<size_t>(width) * 4) {
        out.pixels = std::move(*image);
        image.reset();
        rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y) {
          // The row pointers aim straight into out.pixels, so libpng writes each row in place, top
          // row first.
          rows[y] = reinterpret_cast<png_bytep>(&out.pixels.At(0, static_cast<int>(y)));
        }
        png_read_image(png, rows.data());
        ok = true;
      }
    }
  }
  // Reached both after success and after a longjmp, so the structs are freed either way.
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

// jpeg_std_error stores the manager's address in info.err. manager is the first member, so
// JpegErrorExit can cast that pointer back to JpegError to reach jump.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void JpegErrorExit(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}
// Silences libjpeg's messages.
void JpegSilent(j_common_ptr) {}

bool ReadJpeg(FILE* file, uint64_t maxPixels, Picture& out) {
  jpeg_decompress_struct info{};
  JpegError error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegErrorExit;
  error.manager.output_message = JpegSilent;
  std::vector<JSAMPLE> row;
  std::optional<RgbaImage> image;
  volatile bool ok = false;
  if (setjmp(error.jump) == 0) {
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    if (SizeAllowed(info.image_width, info.image_height, maxPixels)) {
      // CMYK and YCCK are both asked for as CMYK, and libjpeg does the YCCK conversion; every
      // other colour space, grey included, is asked for as RGB.
      const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
      info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
      jpeg_start_decompress(&info);
      const int width = static_cast<int>(info.output_width);
      const int height = static_cast<int>(info.output_height);
      const int components = info.output_components;
      image = MakeRgbaImage(width, height);
      // The component count must be 4 for CMYK and 3 for RGB, matching the stride used to walk
      // row.
      if (image && components == (cmyk ? 4 : 3)) {
        out.pixels = std::move(*image);
        image.reset();
        out.hasAlpha = false;
        // Each scan line is decoded into this one reused buffer, then spread into Rgba pixels.
        row.resize(static_cast<size_t>(width) * static_cast<size_t>(components));
        // Adobe writes CMYK inverted.
        const bool inverted = info.saw_Adobe_marker;
        while (info.output_scanline < info.output_height) {
          const int y = static_cast<int>(info.output_scanline);
          JSAMPROW line = row.data();
          jpeg_read_scanlines(&info, &line, 1);
          for (int x = 0; x < width; ++x) {
            const JSAMPLE* p = &row[static_cast<size_t>(x) * static_cast<size_t>(components)];
            Rgba& pixel = out.pixels.At(x, y);
            if (cmyk) {
              // With the marker, the stored values are used as they are: C 200 and K 128 give red
              // 200 * 128 / 255 = 100. Without it, each value is first taken from 255: stored 200
              // and 128 become 55 and 127, giving 27.
              const int k = inverted ? p[3] : 255 - p[3];
              const int c = inverted ? p[0] : 255 - p[0];
              const int m = inverted ? p[1] : 255 - p[1];
              const int ye = inverted ? p[2] : 255 - p[2];
              pixel = {static_cast<uint8_t>(c * k / 255), static_cast<uint8_t>(m * k / 255),
                       static_cast<uint8_t>(ye * k / 255), 255};
            } else {
              pixel = {p[0], p[1], p[2], 255};
            }
          }
        }
        ok = true;
      }
    }
  }
  jpeg_destroy_decompress(&info);
  return ok;
}

// The file is loaded twice. The first load, with FIF_LOAD_NOPIXELS, reads only the header, so the
// size is checked before pixel memory is made. The second load reads it in full.
bool ReadBmp(const std::string& path, uint64_t maxPixels, Picture& out) {
  const Bitmap header(FreeImage_Load(FIF_BMP, path.c_str(), FIF_LOAD_NOPIXELS));
  if (!header || !SizeAllowed(header.width(), header.height(), maxPixels)) return false;

  Bitmap rgba(FreeImage_Load(FIF_BMP, path.c_str(), 0));
  if (!rgba) return false;
  // Taken before the conversion, which makes every image 32-bit.
  const bool thirtyTwo = rgba.bpp() == 32;
  rgba.reset(FreeImage_ConvertTo32Bits(rgba.get()));
  if (!rgba) return false;
  const int width = static_cast<int>(rgba.width());
  const int height = static_cast<int>(rgba.height());
  std::optional<RgbaImage> image = MakeRgbaImage(width, height);
  if (!image) return false;
  bool anyAlpha = false;
  for (int y = 0; y < height; ++y) {
    // FreeImage scan lines run bottom-up, so height - 1 - y makes row 0 of the result the top.
    const BYTE* line = FreeImage_GetScanLine(rgba.get(), height - 1 - y);
    for (int x = 0; x < width; ++x, line += 4) {
      image->At(x, y) = {line[FI_RGBA_RED], line[FI_RGBA_GREEN], line[FI_RGBA_BLUE],
                         line[FI_RGBA_ALPHA]};
      anyAlpha = anyAlpha || line[FI_RGBA_ALPHA] != 0;
    }
  }
  // Most 32-bit BMPs leave the fourth byte 0; only one that uses it carries alpha.
  out.hasAlpha = thirtyTwo && anyAlpha;
  // Without alpha, every pixel is forced to 255, as Picture's pixels require.
  if (!out.hasAlpha) {
    for (Rgba& p : image->pixels) p.alpha = 255;
  }
  out.pixels = std::move(*image);
  return true;
}

}  // namespace

std::optional<Picture> ReadPicture(const std::string& path, uint64_t maxPixels) {
  // Only a regular file: a pipe or a device would block or never end. The decoders read no
  // more than the picture they describe, within the pixel limit.
  FILE* file = OpenRegularFile(path);
  if (!file) return std::nullopt;
  unsigned char head[8] = {};
  // A short read, even 0 bytes from an empty file, leaves the rest of head at zero, and Recognise
  // looks only at the got bytes.
  const size_t got = std::fread(head, 1, sizeof head, file);
  const PictureKind kind = Recognise(head, got);
  Picture picture;
  bool ok = false;
  if (kind == PictureKind::Png || kind == PictureKind::Jpeg) {
    // The signature bytes are already consumed, so the file is rewound and the decoder reads it
    // from its start.
    std::rewind(file);
    ok = kind == PictureKind::Png ? ReadPng(file, maxPixels, picture)
                                  : ReadJpeg(file, maxPixels, picture);
  }
  // The FILE is closed before the BMP path, because FreeImage opens the file again by name. An
  // unknown kind leaves ok false, so nothing is returned.
  std::fclose(file);
  if (kind == PictureKind::Bmp) ok = ReadBmp(path, maxPixels, picture);
  if (!ok) return std::nullopt;
  return picture;
}

}  // namespace rondix
