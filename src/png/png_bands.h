// The picture data of a compressed PNG, written band by band.
//
// The filtered rows are cut into bands of about 8 MiB. libdeflate compresses each band on
// its own (it cannot stop and resume one stream); the band streams are joined into the one
// zlib stream PNG wants (see deflate_join.h) and written out as soon as they are done. So
// only a few bands are held at a time, never the whole filtered picture, and as many bands
// are compressed at once as the caller has cores for. The cut does not depend on that
// number, so neither does the file. A picture of one small band is also compressed by zlib
// with FreeImage's own settings, and the smaller result is kept.
#pragma once
#include "png/byte_sink.h"
#include "png/png_filter.h"
#include "png/png_rows.h"

namespace rondix {

struct BandCompression {
  PngFilter filter;
  int libdeflateLevel;  // 1 to 12
  int zlibLevel;        // 1 to 9, for small pictures
};

// IDAT chunks holding the whole zlib stream. False when memory ran out or the sink failed.
bool WriteBandedIdat(const PngRows& rows, const PngLayout& layout, const BandCompression& how,
                     int threads, ByteSink& sink);

}  // namespace rondix
