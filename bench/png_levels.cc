// How each row filter and compressor level does on given pictures: total compressed size
// and CPU time, summed over the files. This is the measurement behind the writer's choice
// of filter per level:
//   bench_png_levels [--runs N] [--only ld1,ld6,z6,...] [--filter up] FILE.tga...
// ldN: libdeflate level N; pN: the same in two bands on two threads, joined; zN: zlib level
// N (as libpng does, Z_FILTERED).
#include <FreeImage.h>
#include <time.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/png_deflate.h"
#include "engine/png_filter.h"
#include "engine/png_rows.h"

using namespace rondix;

namespace {

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
double WallMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct Picture {
  FIBITMAP* image;
  PngLayout layout;
};

std::vector<uint8_t> Filtered(const Picture& picture, PngFilter filter) {
  PngRows rows(picture.image, picture.layout);
  std::vector<uint8_t> out(rows.FilteredBytes());
  const PngPass& pass = rows.Passes()[0];
  std::vector<uint8_t> raw(pass.rowBytes), prior(pass.rowBytes);
  RowFilter f(filter, pass.rowBytes, picture.layout.FilterBytes());
  uint8_t* at = out.data();
  for (unsigned y = 0; y < pass.height; ++y, at += pass.rowBytes + 1) {
    rows.Row(0, y, raw.data(), nullptr);
    f.Filter(raw.data(), y ? prior.data() : nullptr, at);
    raw.swap(prior);
  }
  return out;
}

struct Compressor {
  const char* name;
  int level;
  bool zlib;
  int bands;  // libdeflate: 1 in one piece
};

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
    const int level = std::atoi(item.c_str() + (deflate ? 2 : 1));
    if (deflate)
      out.push_back({"libdeflate", level, false, 1});
    else if (item[0] == 'p')
      out.push_back({"ld-bands", level, false, 2});
    else if (item[0] == 'z')
      out.push_back({"zlib", level, true, 1});
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  std::vector<Compressor> compressors = ParseCompressors("ld1,ld6,ld10,ld12,z1,z6,z9");
  std::vector<Picture> pictures;
  std::string onlyFilter;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::atoi(argv[++i]);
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
    FIBITMAP* image = FreeImage_Load(FIF_TARGA, argv[i], 0);
    if (image == nullptr) continue;
    auto layout = PngLayoutOf(image, false);
    if (!layout || layout->colorType == 3 || layout->bitDepth < 8) {
      FreeImage_Unload(image);
      continue;  // palettes and small depths are never filtered
    }
    pictures.push_back({image, *layout});
  }
  if (pictures.empty()) {
    std::fprintf(stderr, "usage: bench_png_levels [--runs N] FILE.tga...\n");
    return 2;
  }
  const PngFilter filters[] = {PngFilter::None,    PngFilter::Sub,   PngFilter::Up,
                               PngFilter::Average, PngFilter::Paeth, PngFilter::Adaptive};
  const char* names[] = {"none", "sub", "up", "average", "paeth", "adaptive"};
  std::printf("%-9s %-11s %5s %12s %10s %10s %10s\n", "filter", "compressor", "level", "bytes",
              "filter_ms", "cpu_ms", "wall_ms");
  for (int f = 0; f < 6; ++f) {
    if (!onlyFilter.empty() && onlyFilter != names[f]) continue;
    std::vector<std::vector<uint8_t>> data;
    std::vector<double> filterMs;
    for (int r = 0; r < runs; ++r) {
      data.clear();
      const double start = CpuMs();
      for (const Picture& p : pictures) data.push_back(Filtered(p, filters[f]));
      filterMs.push_back(CpuMs() - start);
    }
    std::sort(filterMs.begin(), filterMs.end());
    for (const Compressor& c : compressors) {
      std::vector<double> cpu, wall;
      size_t bytes = 0;
      for (int r = 0; r < runs; ++r) {
        bytes = 0;
        const double c0 = CpuMs(), w0 = WallMs();
        for (const auto& d : data) {
          ZlibStream s = c.zlib        ? DeflateWithZlib(d.data(), d.size(), c.level, Z_FILTERED)
                         : c.bands > 1 ? DeflateBands(d.data(), d.size(), c.level, c.bands)
                                       : DeflateWhole(d.data(), d.size(), c.level);
          bytes += s.size;
        }
        cpu.push_back(CpuMs() - c0);
        wall.push_back(WallMs() - w0);
      }
      std::sort(cpu.begin(), cpu.end());
      std::sort(wall.begin(), wall.end());
      std::printf("%-9s %-11s %5d %12zu %10.0f %10.0f %10.0f\n", names[f], c.name, c.level, bytes,
                  filterMs[runs / 2], cpu[runs / 2], wall[runs / 2]);
      std::fflush(stdout);
    }
  }
  for (const Picture& p : pictures) FreeImage_Unload(p.image);
  return 0;
}
