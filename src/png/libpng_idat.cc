#include "png/libpng_idat.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <new>

namespace rondix {
namespace {

struct Capture {
  std::vector<uint8_t> bytes;  // the whole PNG file libpng writes
  std::jmp_buf failed;
};

void CaptureData(png_structp png, png_bytep data, size_t size) {
  auto* capture = static_cast<Capture*>(png_get_io_ptr(png));
  try {
    capture->bytes.insert(capture->bytes.end(), data, data + size);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");
  }
}
void NoFlush(png_structp) {}
[[noreturn]] void Failure(png_structp png, png_const_charp) {
  std::longjmp(static_cast<Capture*>(png_get_error_ptr(png))->failed, 1);
}
void NoWarning(png_structp, png_const_charp) {}

uint32_t BigEndian(const uint8_t* at) {
  return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3];
}

// Runs libpng over the rows; false when it fails. Plain data only between setjmp and the
// libpng calls, since a failure jumps back.
bool RunLibpng(const PngRows& rows, const PngLayout& layout, int level, Capture& capture,
               PngRowCursor& cursor, std::vector<uint8_t>& row) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &capture, Failure, NoWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(capture.failed) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &capture, CaptureData, NoFlush);
  png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colorType,
               layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  if (layout.colorType == PNG_COLOR_TYPE_PALETTE) {
    // The colours do not change the picture data; libpng only wants a palette there.
    png_color palette[256]{};
    png_set_PLTE(png, info, palette, 1 << layout.bitDepth);
  }
  // As FreeImage's save sets it: colour rows choose among None, Sub and Paeth only, and
  // pixels under 16 bits get zlib's default strategy.
  png_set_compression_level(png, level);
  if (layout.channels >= 3) {
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE | PNG_FILTER_SUB | PNG_FILTER_PAETH);
  }
  if (layout.PixelBits() < 16) png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
  png_write_info(png, info);
  // Pass by pass, as libpng takes the rows of an interlaced picture it does not split.
  for (size_t p = 0; p < rows.Passes().size(); ++p) {
    for (unsigned y = 0; y < rows.Passes()[p].height; ++y) {
      bool read = false;
      try {
        read = rows.Row(p, y, row.data(), cursor);
      } catch (const std::bad_alloc&) {
      }
      if (!read) png_error(png, "a row cannot be read");
      png_write_row(png, row.data());
    }
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool LibpngIdat(const PngRows& rows, const PngLayout& layout, int level,
                std::vector<uint8_t>& zlib) {
  Capture capture;
  PngRowCursor cursor = rows.NewCursor();
  std::vector<uint8_t> row(rows.FullRowBytes());
  if (!RunLibpng(rows, layout, level, capture, cursor, row)) return false;
  // The IDAT chunks' data, in order, is the zlib stream.
  zlib.clear();
  const std::vector<uint8_t>& file = capture.bytes;
  for (size_t at = 8; at + 12 <= file.size();) {
    const size_t length = BigEndian(&file[at]);
    if (length > file.size() - at - 12) return false;
    if (std::memcmp(&file[at + 4], "IDAT", 4) == 0) {
      zlib.insert(zlib.end(), file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                  file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
    }
    at += 12 + length;
  }
  return zlib.size() > 6;
}

}  // namespace rondix
