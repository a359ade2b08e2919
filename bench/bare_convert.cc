// The baseline the benchmarks compare rondix against: FreeImage alone, loading a TGA and
// saving it as PNG with the flags rondix uses at its defaults. Also makes the test pictures:
// --make-tga (--make-rle-tga: RLE-compressed) through FreeImage, --make-big-tga row by row for
// pictures too big to hold.
#include <FreeImage.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A 24-bit picture with smooth gradients and some detail, so PNG has real work to do.
int MakeTga(const char* path, int size, int flags) {
  FIBITMAP* dib = FreeImage_Allocate(size, size, 24);
  if (dib == nullptr) return 1;
  for (int y = 0; y < size; ++y) {
    BYTE* line = FreeImage_GetScanLine(dib, y);
    for (int x = 0; x < size; ++x) {
      double v = std::sin(x * 0.01) * std::cos(y * 0.013);
      line[x * 3 + FI_RGBA_RED] = static_cast<BYTE>((x * 255) / size);
      line[x * 3 + FI_RGBA_GREEN] = static_cast<BYTE>((y * 255) / size);
      line[x * 3 + FI_RGBA_BLUE] = static_cast<BYTE>(127 + 120 * v + ((x ^ y) & 7));
    }
  }
  bool ok = FreeImage_Save(FIF_TARGA, dib, path, flags);
  FreeImage_Unload(dib);
  return ok ? 0 : 1;
}

// The same kind of picture, any width and height up to 65535, written as an uncompressed
// bottom-up 24-bit TGA one row at a time.
int MakeBigTga(const char* path, int width, int height) {
  if (width <= 0 || width > 65535 || height <= 0 || height > 65535) return 2;
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return 1;
  const uint8_t header[18] = {0,
                              0,
                              2,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              static_cast<uint8_t>(width),
                              static_cast<uint8_t>(width >> 8),
                              static_cast<uint8_t>(height),
                              static_cast<uint8_t>(height >> 8),
                              24,
                              0};
  bool ok = std::fwrite(header, 1, sizeof header, file) == sizeof header;
  std::vector<double> across(static_cast<size_t>(width));
  for (int x = 0; x < width; ++x) across[static_cast<size_t>(x)] = std::sin(x * 0.01);
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  for (int y = 0; ok && y < height; ++y) {
    const double down = std::cos(y * 0.013);
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &row[static_cast<size_t>(x) * 3];
      const double wave = across[static_cast<size_t>(x)] * down;
      p[0] = static_cast<uint8_t>(127 + 120 * wave + ((x ^ y) & 7));
      p[1] = static_cast<uint8_t>((int64_t{y} * 255) / height);
      p[2] = static_cast<uint8_t>((int64_t{x} * 255) / width);
    }
    ok = std::fwrite(row.data(), 1, row.size(), file) == row.size();
  }
  ok = std::fclose(file) == 0 && ok;
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--make-tga") == 0)
    return MakeTga(argv[2], std::atoi(argv[3]), TARGA_DEFAULT);
  if (argc == 4 && std::strcmp(argv[1], "--make-rle-tga") == 0)
    return MakeTga(argv[2], std::atoi(argv[3]), TARGA_SAVE_RLE);
  if (argc == 5 && std::strcmp(argv[1], "--make-big-tga") == 0) {
    return MakeBigTga(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  }
  if (argc != 4) {
    std::fprintf(stderr,
                 "usage: bench_bare IN.tga OUT.png FLAGS | --make-tga OUT.tga SIZE |"
                 " --make-rle-tga OUT.tga SIZE | --make-big-tga OUT.tga WIDTH HEIGHT\n");
    return 2;
  }
  FIBITMAP* dib = FreeImage_Load(FIF_TARGA, argv[1], 0);
  if (dib == nullptr) return 1;
  bool ok = FreeImage_Save(FIF_PNG, dib, argv[2], std::atoi(argv[3]));
  FreeImage_Unload(dib);
  return ok ? 0 : 1;
}
