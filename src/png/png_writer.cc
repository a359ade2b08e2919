#include "png/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <new>
#include <span>
#include <vector>

#include "png/png_bands.h"
#include "png/png_chunks.h"
#include "png/png_filter.h"
#include "png/png_filter_pick.h"
#include "png/png_rows.h"

namespace rondix {
namespace {

// One way to compress the picture data: the row filter (chosen among `filters` by
// PickFilter at `trialLevel`, or the only one listed) and the compressor (see BandWay).
// Grey and RGB of 8 bits or more get the candidate that suits the picture best; palettes
// and small depths are never filtered, as libpng does.
struct PngWay {
  std::span<const PngFilter> filters;
  int trialLevel;
  int libdeflateLevel;
  int zlibLevel;
  bool libpng = false;  // libpng's own filters and zlib (see BandWay)
};

// What each level of the save flags does; chosen by measurement (bench/png_levels).
struct PngLevel {
  bool stored;
  std::span<const PngWay> ways;  // each band keeps the smallest
};

constexpr PngFilter kFilters[] = {PngFilter::Up, PngFilter::Sub, PngFilter::None, PngFilter::Paeth,
                                  PngFilter::Adaptive};
constexpr PngFilter kAllFilters[] = {PngFilter::Up,      PngFilter::Sub,   PngFilter::None,
                                     PngFilter::Average, PngFilter::Paeth, PngFilter::Adaptive};
constexpr PngFilter kPerRowFilter[] = {PngFilter::Adaptive};

constexpr PngWay kFastWays[] = {{kFilters, 1, 1, 1}};
constexpr PngWay kDefaultWays[] = {{kFilters, 3, 6, 6}};
// Its own way; level 6's, so the file is never larger than that; and for a picture of one
// band zlib 9 after the per-row filter choice, and FreeImage's own way (libpng at level 9),
// so it is never larger than FreeImage's either.
constexpr PngWay kBestWays[] = {{kAllFilters, 6, 10, 9},
                                kDefaultWays[0],
                                {kPerRowFilter, 0, 0, 9},
                                {kPerRowFilter, 0, 0, 9, true}};

constexpr PngLevel kStored = {true, {}};
constexpr PngLevel kFast = {false, kFastWays};
constexpr PngLevel kDefault = {false, kDefaultWays};
constexpr PngLevel kBest = {false, kBestWays};

// As FreeImage reads the flags: a zlib level 1 to 9 first, then "no compression", else 6.
const PngLevel& LevelOf(int32_t flags) {
  const int32_t level = flags & 0x0F;
  if (level == 1) return kFast;
  if (level >= 7 && level <= 9) return kBest;
  if (level >= 2 && level <= 6) return kDefault;
  return (flags & PNG_Z_NO_COMPRESSION) != 0 ? kStored : kDefault;
}

// ---- Header chunks through libpng ----

struct HeaderWrite {
  ByteSink* sink;
  std::jmp_buf failed;
};

void PngWriteData(png_structp png, png_bytep data, size_t size) {
  auto* header = static_cast<HeaderWrite*>(png_get_io_ptr(png));
  if (!header->sink->Write(data, size)) png_error(png, "write failed");
}
void PngFlush(png_structp) {}
[[noreturn]] void PngFailure(png_structp png, png_const_charp) {
  std::longjmp(static_cast<HeaderWrite*>(png_get_error_ptr(png))->failed, 1);
}
void PngWarning(png_structp, png_const_charp) {}

void SetTexts(png_structp png, png_infop info, FIBITMAP* image) {
  // FreeImage writes its comments, then XMP, as uncompressed iTXt.
  FITAG* tag = nullptr;
  FIMETADATA* found = FreeImage_FindFirstMetadata(FIMD_COMMENTS, image, &tag);
  if (found != nullptr) {
    do {
      png_text text{};
      text.compression = PNG_ITXT_COMPRESSION_NONE;
      text.key = const_cast<char*>(FreeImage_GetTagKey(tag));
      text.text = static_cast<char*>(const_cast<void*>(FreeImage_GetTagValue(tag)));
      text.text_length = text.itxt_length = FreeImage_GetTagLength(tag);
      png_set_text(png, info, &text, 1);
    } while (FreeImage_FindNextMetadata(found, &tag));
    FreeImage_FindCloseMetadata(found);
  }
  static char xmpKey[] = "XML:com.adobe.xmp";
  tag = nullptr;
  FreeImage_GetMetadata(FIMD_XMP, image, xmpKey, &tag);
  if (tag != nullptr && FreeImage_GetTagLength(tag) > 0) {
    png_text text{};
    text.compression = PNG_ITXT_COMPRESSION_NONE;
    text.key = xmpKey;
    text.text = static_cast<char*>(const_cast<void*>(FreeImage_GetTagValue(tag)));
    text.text_length = text.itxt_length = FreeImage_GetTagLength(tag);
    png_set_text(png, info, &text, 1);
  }
}

// Signature, IHDR and the ancillary chunks FreeImage sets. Plain data only between setjmp
// and the libpng calls, since a libpng failure jumps back.
bool WriteHeader(FIBITMAP* image, const PngLayout& layout, ByteSink& sink) {
  HeaderWrite header{&sink, {}};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &header, PngFailure, PngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(header.failed) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &header, PngWriteData, PngFlush);
  png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colorType,
               layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  if (layout.colorType == PNG_COLOR_TYPE_PALETTE) {
    png_color palette[256];
    const RGBQUAD* entries = FreeImage_GetPalette(image);
    const int count = 1 << layout.bitDepth;
    for (int i = 0; i < count; ++i) {
      palette[i] = {entries[i].rgbRed, entries[i].rgbGreen, entries[i].rgbBlue};
    }
    png_set_PLTE(png, info, palette, count);
    if (layout.transparencyTable) {
      png_set_tRNS(png, info, FreeImage_GetTransparencyTable(image),
                   static_cast<int>(FreeImage_GetTransparencyCount(image)), nullptr);
    }
  }
  FIICCPROFILE* profile = FreeImage_GetICCProfile(image);
  if (profile != nullptr && profile->size > 0 && profile->data != nullptr) {
    png_set_iCCP(png, info, "Embedded Profile", 0, static_cast<png_const_bytep>(profile->data),
                 profile->size);
  }
  if (FreeImage_HasBackgroundColor(image)) {
    RGBQUAD colour{};
    FreeImage_GetBackgroundColor(image, &colour);
    png_color_16 background{};
    background.red = colour.rgbRed;
    background.green = colour.rgbGreen;
    background.blue = colour.rgbBlue;
    background.index = colour.rgbReserved;
    png_set_bKGD(png, info, &background);
  }
  const unsigned xRes = FreeImage_GetDotsPerMeterX(image);
  const unsigned yRes = FreeImage_GetDotsPerMeterY(image);
  if (xRes > 0 && yRes > 0) png_set_pHYs(png, info, xRes, yRes, PNG_RESOLUTION_METER);
  SetTexts(png, info, image);
  png_write_info(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// ---- Picture data ----

bool WriteStored(const PngRows& rows, ByteSink& sink) {
  StoredIdatStream idat(sink);
  PngRowCursor cursor = rows.NewCursor();
  std::vector<uint8_t> spill(rows.FullRowBytes() + 1);
  for (size_t p = 0; p < rows.Passes().size(); ++p) {
    const PngPass& pass = rows.Passes()[p];
    const size_t need = pass.rowBytes + 1;
    for (unsigned y = 0; y < pass.height; ++y) {
      // Straight into the block when the row fits, else through `spill` across two blocks.
      size_t got = 0;
      uint8_t* out = idat.Space(need, got);
      const bool direct = got == need;
      if (!direct) out = spill.data();
      out[0] = static_cast<uint8_t>(PngFilter::None);
      if (!rows.Row(p, y, out + 1, cursor)) return false;
      if (!(direct ? idat.Commit(need) : idat.Append(out, need))) return false;
    }
  }
  return idat.Finish();
}

bool WriteCompressed(const PngRows& rows, const PngLayout& layout, const PngLevel& level,
                     int threads, ByteSink& sink) {
  const bool smallSamples = layout.colorType == PNG_COLOR_TYPE_PALETTE || layout.bitDepth < 8;
  std::vector<BandWay> ways;
  for (const PngWay& way : level.ways) {
    const PngFilter filter = smallSamples ? PngFilter::None
                             : way.filters.size() == 1
                                 ? way.filters[0]
                                 : PickFilter(rows, layout, way.filters, way.trialLevel);
    ways.push_back({filter, way.libdeflateLevel, way.zlibLevel, way.libpng});
  }
  return WriteBandedIdat(rows, layout, ways, threads, sink);
}

}  // namespace

bool WritePng(const PngPicture& picture, int32_t flags, ByteSink& sink, int threads) {
  if (picture.header == nullptr || picture.rows == nullptr) return false;
  const std::optional<PngLayout> layout = PngLayoutOf(picture, (flags & PNG_INTERLACED) != 0);
  if (!layout) return false;
  const PngLevel& level = LevelOf(flags);
  if (!WriteHeader(picture.header, *layout, sink)) return false;
  // Memory running out fails this file, not the run.
  try {
    const PngRows rows(*picture.rows, *layout);
    const bool written = level.stored ? WriteStored(rows, sink)
                                      : WriteCompressed(rows, *layout, level, threads, sink);
    return written && WriteIend(sink);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool WritePng(FIBITMAP* image, int32_t flags, ByteSink& sink, int threads) {
  if (image == nullptr || !FreeImage_HasPixels(image)) return false;
  const BitmapScanlines rows(image);
  return WritePng(PngPicture{image, FreeImage_GetWidth(image), FreeImage_GetHeight(image),
                             FreeImage_GetColorType(image), &rows},
                  flags, sink, threads);
}

bool WritePngToFd(const PngPicture& picture, int32_t flags, int fd, int threads) {
  FdSink sink(fd);
  const bool written = WritePng(picture, flags, sink, threads);
  return sink.Finish() && written;
}

bool WritePngToFd(FIBITMAP* image, int32_t flags, int fd, int threads) {
  FdSink sink(fd);
  const bool written = WritePng(image, flags, sink, threads);
  return sink.Finish() && written;
}

}  // namespace rondix
