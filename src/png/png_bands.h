// The picture data of a compressed PNG, written band by band.
//
// The filtered rows are cut into bands of about 8 MiB. libdeflate compresses each band on
// its own (it cannot stop and resume one stream); the band streams are joined into the one
// zlib stream PNG wants (see deflate_join.h) and written out as soon as they are done. So
// only a few bands are held at a time, never the whole filtered picture, and as many bands
// are compressed at once as the caller has cores for. The cut does not depend on that
// number, so neither does the file. A picture of one small band is also compressed by zlib
// with FreeImage's own settings, and the smaller result is kept.
//
// A band may be compressed several ways (filter and compressor); the smallest joinable
// result is kept, band by band, so the file is never larger than the one any of the ways
// alone would give.
#pragma once
#include <span>

#include "png/byte_sink.h"
#include "png/png_filter.h"
#include "png/png_rows.h"

namespace rondix {

// Ways by zlib alone are tried on a picture of one band only: zlib takes many times
// libdeflate's time, which a big picture's bands would multiply.
struct BandWay {
  PngFilter filter;
  // 1 to 12; 0 for zlib alone at zlibLevel, with the strategy and window libpng would choose.
  int libdeflateLevel;
  int zlibLevel;  // 1 to 9; with libdeflate, tried as well on a small picture
  // libpng filters and compresses the rows itself at zlibLevel: the very stream FreeImage
  // writes (libdeflateLevel is 0).
  bool libpng = false;
};

// IDAT chunks holding the whole zlib stream, its header from the first way's level. False
// when memory ran out, a row could not be read or the sink failed.
bool WriteBandedIdat(const PngRows& rows, const PngLayout& layout, std::span<const BandWay> ways,
                     int threads, ByteSink& sink);

}  // namespace rondix
