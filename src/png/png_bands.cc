#include "png/png_bands.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "png/deflate_join.h"
#include "png/libpng_idat.h"
#include "png/png_chunks.h"
#include "png/side_by_side.h"

namespace rondix {
namespace {

constexpr size_t kBandBytes = size_t{8} << 20;
// Up to this much data zlib is tried as well: a few milliseconds at most, and libdeflate's
// blocks cost a few bytes more on tiny pictures.
constexpr size_t kSmallData = size_t{64} << 10;

// Rows [begin, end) of one pass; a band may run over the end of a pass into the next.
struct Segment {
  size_t pass;
  unsigned begin;
  unsigned end;
};

struct Band {
  std::vector<Segment> segments;
  size_t bytes = 0;  // filtered, with the filter type bytes
};

std::vector<Band> CutBands(const PngRows& rows) {
  std::vector<Band> bands(1);
  for (size_t p = 0; p < rows.Passes().size(); ++p) {
    const PngPass& pass = rows.Passes()[p];
    const size_t rowBytes = pass.rowBytes + 1;
    for (unsigned y = 0; y < pass.height;) {
      if (bands.back().bytes >= kBandBytes) bands.emplace_back();
      Band& band = bands.back();
      const size_t wanted = (kBandBytes - band.bytes + rowBytes - 1) / rowBytes;
      const unsigned take = static_cast<unsigned>(std::min<size_t>(pass.height - y, wanted));
      band.segments.push_back({p, y, y + take});
      band.bytes += take * rowBytes;
      y += take;
    }
  }
  return bands;
}

void PutBigEndian(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value >> 24);
  at[1] = static_cast<uint8_t>(value >> 16);
  at[2] = static_cast<uint8_t>(value >> 8);
  at[3] = static_cast<uint8_t>(value);
}

// The zlib header: deflate with a 32 KiB window, FLEVEL from the level, FCHECK making the
// two bytes a multiple of 31.
void PutZlibHeader(uint8_t* at, int level) {
  const int flevel = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
  const int flg = flevel << 6;
  at[0] = 0x78;
  at[1] = static_cast<uint8_t>(flg + 31 - (0x78 * 256 + flg) % 31);
}

// Raw deflate by zlib into `out`; 0 when it does not fit or fails.
size_t ZlibRawDeflate(const uint8_t* data, size_t size, int level, int windowBits, int strategy,
                      uint8_t* out, size_t capacity) {
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, -windowBits, 8, strategy) != Z_OK) return 0;
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(size);
  z.next_out = out;
  z.avail_out = static_cast<uInt>(capacity);
  const bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
  const size_t written = z.total_out;
  deflateEnd(&z);
  return done ? written : 0;
}

// The window libpng asks zlib for: smaller for a small picture (`total` filtered bytes).
int LibpngWindowBits(size_t total) {
  int bits = 15;
  if (total <= 16384) {
    size_t half = size_t{1} << (bits - 1);
    while (total + 262 <= half) {
      half >>= 1;
      --bits;
    }
  }
  return bits;
}

bool FilterSegment(const PngRows& rows, const Segment& segment, const PngLayout& layout,
                   PngFilter filter, uint8_t* out, PngRowCursor& cursor) {
  const PngPass& pass = rows.Passes()[segment.pass];
  std::vector<uint8_t> raw(pass.rowBytes), prior(pass.rowBytes);
  RowFilter filterRow(filter, pass.rowBytes, layout.FilterBytes());
  // The row above the segment, which the filters look at.
  if (segment.begin > 0 && !rows.Row(segment.pass, segment.begin - 1, prior.data(), cursor)) {
    return false;
  }
  for (unsigned y = segment.begin; y < segment.end; ++y, out += pass.rowBytes + 1) {
    if (!rows.Row(segment.pass, y, raw.data(), cursor)) return false;
    filterRow.Filter(raw.data(), y > 0 ? prior.data() : nullptr, out);
    raw.swap(prior);
  }
  return true;
}

// A buffer that only grows, without zeroing what it gets.
struct Buffer {
  std::unique_ptr<uint8_t[]> data;
  size_t room = 0;

  bool Reserve(size_t wanted) {
    if (room >= wanted) return true;
    data.reset(new (std::nothrow) uint8_t[wanted]);
    room = data ? wanted : 0;
    return data != nullptr;
  }
};

// One thread's tools, kept from band to band.
class Worker {
 public:
  explicit Worker(std::span<const BandWay> ways) : ways_(ways) {
    for (const BandWay& way : ways) {
      compressors_.push_back(
          way.libdeflateLevel > 0 ? libdeflate_alloc_compressor(way.libdeflateLevel) : nullptr);
    }
  }
  ~Worker() {
    for (libdeflate_compressor* compressor : compressors_) {
      if (compressor != nullptr) libdeflate_free_compressor(compressor);
    }
  }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // Filters and compresses a band every way into out(), keeping the smallest, after a zlib
  // header when it is the first band; leaves 4 bytes of room after it for the checksum when
  // it is the last.
  void Compress(const PngRows& rows, const PngLayout& layout, const Band& band, size_t total,
                bool first, bool last) {
    ok_ = false;
    size_ = 0;
    if (!filtered_.Reserve(band.bytes)) return;
    if (!cursor_.reader) cursor_ = rows.NewCursor();
    bool filtered = false;  // filtered_ holds the band filtered with filteredWith_
    for (size_t w = 0; w < ways_.size(); ++w) {
      const BandWay& way = ways_[w];
      if (way.libdeflateLevel == 0 && !(first && last)) continue;
      if (way.libdeflateLevel > 0 && compressors_[w] == nullptr) return;
      if (!way.libpng && (!filtered || way.filter != filteredWith_)) {
        uint8_t* at = filtered_.data.get();
        for (const Segment& segment : band.segments) {
          if (!FilterSegment(rows, segment, layout, way.filter, at, cursor_)) return;
          at += size_t{segment.end - segment.begin} * (rows.Passes()[segment.pass].rowBytes + 1);
        }
        filtered = true;
        filteredWith_ = way.filter;
        filteredAdler_ = libdeflate_adler32(1, filtered_.data.get(), band.bytes);
      }
      // The first way writes straight into out_; the others into trial_, kept if smaller.
      Buffer& into = w == 0 ? out_ : trial_;
      size_t size = 0;
      uint32_t adler = filteredAdler_;
      const bool done = way.libpng ? ByLibpng(rows, layout, way, first, into, size, adler)
                                   : CompressWay(w, layout, band, total, first, last, into, size);
      if (!done) return;
      if (w == 0 || size < size_) {
        if (w > 0) std::swap(out_, trial_);
        size_ = size;
        adler_ = adler;
      }
    }
    ok_ = true;
  }

  bool ok() const { return ok_; }
  uint8_t* out() { return out_.data.get(); }
  size_t size() const { return size_; }
  uint32_t adler() const { return adler_; }

 private:
  // The band compressed way `w` into `into`, joinable unless last; `size` its bytes.
  bool CompressWay(size_t w, const PngLayout& layout, const Band& band, size_t total, bool first,
                   bool last, Buffer& into, size_t& size) {
    const BandWay& way = ways_[w];
    const uint8_t* data = filtered_.data.get();
    const size_t head = first ? 2 : 0;
    const size_t bound =
        std::max(static_cast<size_t>(compressBound(static_cast<uLong>(band.bytes))),
                 libdeflate_deflate_compress_bound(compressors_[w], band.bytes));
    const size_t room = head + bound + 16;  // joining adds at most 5 bytes, the end 4
    if (!into.Reserve(room)) return false;
    uint8_t* out = into.data.get();
    if (first)
      PutZlibHeader(out,
                    ways_[0].libdeflateLevel > 0 ? ways_[0].libdeflateLevel : ways_[0].zlibLevel);
    if (way.libdeflateLevel == 0) {
      // libpng's strategy: filtered data gets Z_FILTERED.
      const int strategy = way.filter == PngFilter::None ? Z_DEFAULT_STRATEGY : Z_FILTERED;
      size = ZlibRawDeflate(data, band.bytes, way.zlibLevel, LibpngWindowBits(total), strategy,
                            out + head, bound);
    } else {
      size = libdeflate_deflate_compress(compressors_[w], data, band.bytes, out + head, bound);
      if (size != 0 && first && last && band.bytes <= kSmallData) {
        // With FreeImage's own strategy: Z_FILTERED from 16 bits a pixel.
        const int strategy = layout.PixelBits() >= 16 ? Z_FILTERED : Z_DEFAULT_STRATEGY;
        std::unique_ptr<uint8_t[]> other(new (std::nothrow) uint8_t[bound]);
        const size_t otherSize = other ? ZlibRawDeflate(data, band.bytes, way.zlibLevel, 15,
                                                        strategy, other.get(), bound)
                                       : 0;
        if (otherSize > 0 && otherSize < size) {
          std::copy_n(other.get(), otherSize, out + head);
          size = otherSize;
        }
      }
    }
    if (size == 0) return false;
    if (!last && !MakeJoinable(out + head, size, room - head - 4)) return false;
    size += head;
    return true;
  }

  // The whole picture, one band, as libpng writes it: its deflate data into `into` after our
  // zlib header, its checksum into `adler`.
  bool ByLibpng(const PngRows& rows, const PngLayout& layout, const BandWay& way, bool first,
                Buffer& into, size_t& size, uint32_t& adler) {
    std::vector<uint8_t> zlib;
    if (!LibpngIdat(rows, layout, way.zlibLevel, zlib)) return false;
    const size_t head = first ? 2 : 0;
    const size_t data = zlib.size() - 6;
    if (!into.Reserve(head + data + 4)) return false;
    if (first)
      PutZlibHeader(into.data.get(),
                    ways_[0].libdeflateLevel > 0 ? ways_[0].libdeflateLevel : ways_[0].zlibLevel);
    std::copy_n(zlib.data() + 2, data, into.data.get() + head);
    adler = uint32_t{zlib[data + 2]} << 24 | uint32_t{zlib[data + 3]} << 16 |
            uint32_t{zlib[data + 4]} << 8 | zlib[data + 5];
    size = head + data;
    return true;
  }

  std::span<const BandWay> ways_;
  std::vector<libdeflate_compressor*> compressors_;  // by way; null for zlib
  PngRowCursor cursor_;
  Buffer filtered_, out_, trial_;
  PngFilter filteredWith_ = PngFilter::None;
  uint32_t filteredAdler_ = 1;
  size_t size_ = 0;
  uint32_t adler_ = 1;
  bool ok_ = false;
};

}  // namespace

bool WriteBandedIdat(const PngRows& rows, const PngLayout& layout, std::span<const BandWay> ways,
                     int threads, ByteSink& sink) {
  if (ways.empty()) return false;
  const std::vector<Band> bands = CutBands(rows);
  const size_t total = rows.FilteredBytes();
  const size_t cores = threads > 1 ? static_cast<size_t>(threads) : 1;
  std::vector<std::unique_ptr<Worker>> workers;
  for (size_t i = 0; i < std::min(cores, bands.size()); ++i) {
    workers.push_back(std::make_unique<Worker>(ways));
  }
  uint32_t adler = 1;
  // Rounds of one band per worker; each round is written out in order before the next.
  for (size_t first = 0; first < bands.size(); first += workers.size()) {
    const size_t count = std::min(workers.size(), bands.size() - first);
    SideBySide(count, [&](size_t i) {
      const size_t b = first + i;
      // Out of memory fails the band (it stays not ok) instead of the process.
      try {
        workers[i]->Compress(rows, layout, bands[b], total, b == 0, b + 1 == bands.size());
      } catch (const std::bad_alloc&) {
      }
    });
    for (size_t i = 0; i < count; ++i) {
      Worker& worker = *workers[i];
      if (!worker.ok()) return false;
      const size_t b = first + i;
      adler = static_cast<uint32_t>(
          adler32_combine(adler, worker.adler(), static_cast<z_off_t>(bands[b].bytes)));
      size_t size = worker.size();
      if (b + 1 == bands.size()) {
        PutBigEndian(worker.out() + size, adler);
        size += 4;
      }
      if (!WriteIdatChunks(sink, worker.out(), size)) return false;
    }
  }
  return true;
}

}  // namespace rondix
