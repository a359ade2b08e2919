// Our own PNG writer: libpng writes the header chunks, the picture data is ours (stored
// blocks streamed row by row, or libdeflate band by band, see png_bands.h).
//
// It writes what FreeImage_Save(FIF_PNG, image, flags) writes for the same bitmap: the same
// colour type, bit depth, palette, transparency, background, resolution, comments and
// interlacing, the same pixels. Only the compressed data differs. The compression level of
// the flags (PNG_Z_NO_COMPRESSION, PNG_Z_BEST_SPEED, PNG_Z_DEFAULT_COMPRESSION,
// PNG_Z_BEST_COMPRESSION) chooses the row filters and the compressor:
//   no compression  stored deflate blocks, no row filter, streamed without a whole copy
//   best speed      libdeflate level 1, the filter that suits the picture
//   default         libdeflate level 6, the same
//   best            libdeflate level 10, a wider choice of filters: clearly smaller files
// `threads` is how many cores the caller leaves to this one picture: a big picture's bands
// are compressed on that many at once. The file is the same whatever the number.
#pragma once
#include <FreeImage.h>

#include <cstdint>

#include "png/byte_sink.h"
#include "png/png_scanlines.h"

namespace rondix {

// False when the bitmap has no PNG layout (16-bit 5-6-5 or 5-5-5, floating point, CMYK:
// FreeImage garbles the first two), when memory ran out, or when the sink failed (the file
// is then incomplete).
bool WritePng(FIBITMAP* image, int32_t flags, ByteSink& sink, int threads);

// The same file for a picture whose rows come from elsewhere, read as they are written; also
// false when a row could not be read.
bool WritePng(const PngPicture& picture, int32_t flags, ByteSink& sink, int threads);

// Into an open file at its current offset, with early write-back (see FdSink). The caller
// still flushes (fsync) and closes.
bool WritePngToFd(FIBITMAP* image, int32_t flags, int fd, int threads);
bool WritePngToFd(const PngPicture& picture, int32_t flags, int fd, int threads);

}  // namespace rondix
