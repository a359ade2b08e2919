// Our own PNG writer: libpng writes the header chunks, the picture data is ours (stored
// blocks streamed row by row, or libdeflate, or zlib bands on several threads).
//
// It writes what FreeImage_Save(FIF_PNG, image, flags) writes for the same bitmap: the same
// colour type, bit depth, palette, transparency, background, resolution, comments and
// interlacing, the same pixels. Only the compressed data differs. The compression levels
// of the flags (PNG_Z_NO_COMPRESSION, PNG_Z_BEST_SPEED, PNG_Z_DEFAULT_COMPRESSION,
// PNG_Z_BEST_COMPRESSION; PNG_INTERLACED) choose a row filter and a compressor level:
//   no compression  stored deflate blocks, no row filter, streamed without a whole copy
//   best speed      libdeflate level 1
//   default         libdeflate level 6
//   best            libdeflate level 12 with a stronger filter: clearly smaller files
// `threads` is how many cores the caller leaves to this one picture; more than one lets a
// big picture be filtered (and, where it pays, compressed) on several at once.
#pragma once
#include <FreeImage.h>

#include <cstdint>

#include "engine/byte_sink.h"

namespace rondix {

// False when the bitmap is of a kind FreeImage's PNG writer refuses too, or when the sink
// failed (the file is then incomplete).
bool WritePng(FIBITMAP* image, int32_t flags, ByteSink& sink, int threads);

// Into an open file at its current offset, with early write-back (see FdSink). The caller
// still flushes (fsync) and closes.
bool WritePngToFd(FIBITMAP* image, int32_t flags, int fd, int threads);

}  // namespace rondix
