// How each row filter and compressor level does on given pictures: total compressed size
// and CPU time, summed over the files. This is the measurement behind the writer's choice
// of filter and level:
//   bench_png_levels [--runs N] [--only ld1,ld6,z6,...] [--filter up] FILE.tga...
// ldN: libdeflate level N in one piece; zN: zlib level N (Z_FILTERED, as FreeImage does for
// RGB). With --writer, it times the whole writer instead, at each level with one thread and
// with two (the picture's bands compressed side by side):
//   bench_png_levels --writer [--runs N] FILE.tga...
// With --fsync FOLDER, it writes the first picture stored into FOLDER, once through the
// writer's file sink (which starts the write-back early) and once with plain writes, and
// times the fsync that has to follow before the rename:
//   bench_png_levels --fsync FOLDER [--runs N] FILE.tga
#include <FreeImage.h>
#include <fcntl.h>
#include <libdeflate.h>
#include <time.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "png/byte_sink.h"
#include "png/png_filter.h"
#include "png/png_rows.h"
#include "png/png_writer.h"

using namespace rondix;

namespace {

// Process CPU time over all threads, so with two writer threads it can exceed wall time.
double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
// Steady-clock time, useful only as a difference between two calls.
double WallMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
// With an even count this takes the upper middle value, index 2 of four, unlike the lower middle
// in config_load.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Picture {
  FIBITMAP* image;
  PngLayout layout;
};

// Only pass 0 is filtered, into a buffer sized by FilteredBytes. Each output row is one
// filter-type byte followed by rowBytes of data, hence the stride of rowBytes + 1. The first row
// gets no prior row.
std::vector<uint8_t> Filtered(const Picture& picture, PngFilter filter) {
  const BitmapScanlines source(picture.image);
  PngRows rows(source, picture.layout);
  PngRowCursor cursor = rows.NewCursor();
  std::vector<uint8_t> out(rows.FilteredBytes());
  const PngPass& pass = rows.Passes()[0];
  std::vector<uint8_t> raw(pass.rowBytes), prior(pass.rowBytes);
  RowFilter f(filter, pass.rowBytes, picture.layout.FilterBytes());
  uint8_t* at = out.data();
  for (unsigned y = 0; y < pass.height; ++y, at += pass.rowBytes + 1) {
    rows.Row(0, y, raw.data(), cursor);
    f.Filter(raw.data(), y ? prior.data() : nullptr, at);
    // The row just read becomes the prior row for y + 1, and the old prior buffer is reused for
    // the next read.
    raw.swap(prior);
  }
  return out;
}

struct Compressor {
  bool zlib;
  int level;
};

// Only the compressed size is returned and the output is dropped. The zlib path uses a 15-bit
// window, memLevel 8 and Z_FILTERED, with a single Z_FINISH into a compressBound buffer.
// libdeflate also writes the zlib wrapper, so both sizes include the same header and checksum.
size_t Compress(const Compressor& c, const std::vector<uint8_t>& data) {
  if (c.zlib) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> out(size);
    z_stream z{};
    deflateInit2(&z, c.level, Z_DEFLATED, 15, 8, Z_FILTERED);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    const size_t written = z.total_out;
    deflateEnd(&z);
    return written;
  }
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(c.level);
  const size_t bound = libdeflate_zlib_compress_bound(compressor, data.size());
  std::unique_ptr<uint8_t[]> out(new uint8_t[bound]);
  const size_t written =
      libdeflate_zlib_compress(compressor, data.data(), data.size(), out.get(), bound);
  libdeflate_free_compressor(compressor);
  return written;
}

// Items starting with "ld" go to libdeflate at the number after two characters; any other item
// skips one character and uses zlib. So "ld12" gives libdeflate 12 and "z6" gives zlib 6.
std::vector<Compressor> ParseCompressors(const char* list) {
  std::vector<Compressor> out;
  std::string text(list);
  size_t at = 0;
  while (at < text.size()) {
    size_t comma = text.find(',', at);
    if (comma == std::string::npos) comma = text.size();
    const std::string item = text.substr(at, comma - at);
    at = comma + 1;
    const bool deflate = item.rfind("ld", 0) == 0;
    out.push_back({!deflate, std::atoi(item.c_str() + (deflate ? 2 : 1))});
  }
  return out;
}

// Only counts bytes, so writer timings leave out any storage cost.
struct CountingSink final : ByteSink {
  size_t bytes = 0;
  bool Write(const void*, size_t size) override {
    bytes += size;
    return true;
  }
};

// Each level runs with one and then two threads. The byte count printed is the one from the last
// run.
int TimeWriter(const std::vector<Picture>& pictures, int runs) {
  struct Level {
    const char* name;
    int32_t flags;
  };
  const Level levels[] = {{"NONE", PNG_Z_NO_COMPRESSION}, {"ZLIB1", 1}, {"ZLIB6", 6}, {"ZLIB9", 9}};
  std::printf("%-6s %7s %12s %10s %10s\n", "level", "threads", "bytes", "cpu_ms", "wall_ms");
  for (const Level& level : levels) {
    for (int threads : {1, 2}) {
      std::vector<double> cpu, wall;
      size_t bytes = 0;
      for (int r = 0; r < runs; ++r) {
        CountingSink sink;
        const double c0 = CpuMs(), w0 = WallMs();
        for (const Picture& p : pictures) WritePng(p.image, level.flags, sink, threads);
        cpu.push_back(CpuMs() - c0);
        wall.push_back(WallMs() - w0);
        bytes = sink.bytes;
      }
      std::printf("%-6s %7d %12zu %10.0f %10.0f\n", level.name, threads, bytes, Median(cpu),
                  Median(wall));
      // Flushing after every row lets results show up while the remaining levels are still being
      // timed.
      std::fflush(stdout);
    }
  }
  return 0;
}

struct MemorySink final : ByteSink {
  std::string bytes;
  bool Write(const void* data, size_t size) override {
    bytes.append(static_cast<const char*>(data), size);
    return true;
  }
};

// The picture is encoded once, uncompressed, into memory, so both ways write the same bytes and
// only the write path differs. Each file is removed after its run. early 1 goes through FdSink;
// early 0 uses plain writes.
int TimeFsync(const Picture& picture, const std::string& folder, int runs) {
  MemorySink whole;
  WritePng(picture.image, PNG_Z_NO_COMPRESSION, whole, 1);
  std::vector<double> write[2], flush[2];
  for (int r = 0; r < runs; ++r) {
    for (int early = 0; early < 2; ++early) {
      const std::string path = folder + "/fsync-" + std::to_string(early) + ".png";
      const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd < 0) return 1;
      const double w0 = WallMs();
      if (early != 0) {
        FdSink sink(fd);
        sink.Write(whole.bytes.data(), whole.bytes.size());
        sink.Finish();
      } else {
        // Short writes are resumed from `at` until every byte is out.
        for (size_t at = 0; at < whole.bytes.size();) {
          const ssize_t n = ::write(fd, whole.bytes.data() + at, whole.bytes.size() - at);
          if (n <= 0) return 1;
          at += static_cast<size_t>(n);
        }
      }
      const double w1 = WallMs();
      fsync(fd);
      const double w2 = WallMs();
      close(fd);
      unlink(path.c_str());
      write[early].push_back(w1 - w0);
      flush[early].push_back(w2 - w1);
    }
  }
  std::printf("%zu bytes; medians of %d runs, wall ms\n", whole.bytes.size(), runs);
  std::printf("plain writes:        write %6.0f  fsync %6.0f\n", Median(write[0]),
              Median(flush[0]));
  std::printf("early write-back:    write %6.0f  fsync %6.0f\n", Median(write[1]),
              Median(flush[1]));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  bool writer = false;
  // These defaults apply unless --only replaces them.
  std::vector<Compressor> compressors = ParseCompressors("ld1,ld6,ld10,ld12,z1,z6,z9");
  std::vector<Picture> pictures;
  std::string onlyFilter, fsyncFolder;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--fsync") == 0 && i + 1 < argc) {
      fsyncFolder = argv[++i];
      writer = true;  // takes any picture
      continue;
    }
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::atoi(argv[++i]);
      continue;
    }
    if (std::strcmp(argv[i], "--writer") == 0) {
      writer = true;
      continue;
    }
    if (std::strcmp(argv[i], "--filter") == 0 && i + 1 < argc) {
      onlyFilter = argv[++i];
      continue;
    }
    if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
      compressors = ParseCompressors(argv[++i]);
      continue;
    }
    // Any argument that is not an option is taken as a TGA; files FreeImage cannot load are
    // skipped without a word.
    FIBITMAP* image = FreeImage_Load(FIF_TARGA, argv[i], 0);
    if (image == nullptr) continue;
    auto layout = PngLayoutOf(image, false);
    // Palettes and small depths are never filtered: only the writer mode takes them.
    if (!layout || (!writer && (layout->colorType == 3 || layout->bitDepth < 8))) {
      FreeImage_Unload(image);
      continue;
    }
    pictures.push_back({image, *layout});
  }
  if (pictures.empty()) {
    std::fprintf(stderr, "usage: bench_png_levels [--writer] [--runs N] FILE.tga...\n");
    return 2;
  }
  // --fsync takes precedence over --writer and uses only the first picture.
  if (!fsyncFolder.empty()) return TimeFsync(pictures[0], fsyncFolder, runs);
  if (writer) return TimeWriter(pictures, runs);
  const PngFilter filters[] = {PngFilter::None,    PngFilter::Sub,   PngFilter::Up,
                               PngFilter::Average, PngFilter::Paeth, PngFilter::Adaptive};
  const char* names[] = {"none", "sub", "up", "average", "paeth", "adaptive"};
  std::printf("%-9s %-11s %5s %12s %10s %10s\n", "filter", "compressor", "level", "bytes",
              "filter_ms", "cpu_ms");
  for (int f = 0; f < 6; ++f) {
    if (!onlyFilter.empty() && onlyFilter != names[f]) continue;
    std::vector<std::vector<uint8_t>> data;
    std::vector<double> filterMs;
    // Filtering is timed over all runs, but data is cleared each time, so only the last run's
    // output is compressed below.
    for (int r = 0; r < runs; ++r) {
      data.clear();
      const double start = CpuMs();
      for (const Picture& p : pictures) data.push_back(Filtered(p, filters[f]));
      filterMs.push_back(CpuMs() - start);
    }
    for (const Compressor& c : compressors) {
      std::vector<double> cpu;
      size_t bytes = 0;
      for (int r = 0; r < runs; ++r) {
        bytes = 0;
        const double c0 = CpuMs();
        // Sizes are summed over all pictures, like the CPU time around them.
        for (const auto& d : data) bytes += Compress(c, d);
        cpu.push_back(CpuMs() - c0);
      }
      std::printf("%-9s %-11s %5d %12zu %10.0f %10.0f\n", names[f], c.zlib ? "zlib" : "libdeflate",
                  c.level, bytes, Median(filterMs), Median(cpu));
      std::fflush(stdout);
    }
  }
  for (const Picture& p : pictures) FreeImage_Unload(p.image);
  return 0;
}
