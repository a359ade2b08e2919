// Writes a set of 24-bit TGA pictures for the batch benchmark: COUNT files of WIDTH x HEIGHT,
// each with its own gradients and some detail, so PNG has real work to do.
#include <FreeImage.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: bench_pictures FOLDER COUNT WIDTH HEIGHT\n");
    return 2;
  }
  const std::string folder = argv[1];
  const int count = std::atoi(argv[2]);
  const int width = std::atoi(argv[3]);
  const int height = std::atoi(argv[4]);
  for (int n = 0; n < count; ++n) {
    FIBITMAP* dib = FreeImage_Allocate(width, height, 24);
    if (dib == nullptr) return 1;
    for (int y = 0; y < height; ++y) {
      BYTE* line = FreeImage_GetScanLine(dib, y);
      for (int x = 0; x < width; ++x) {
        const double v = std::sin(x * 0.01 * (1 + n % 5)) * std::cos(y * 0.013 + n);
        line[x * 3 + FI_RGBA_RED] = static_cast<BYTE>((x * 255) / width + n);
        line[x * 3 + FI_RGBA_GREEN] = static_cast<BYTE>((y * 255) / height);
        line[x * 3 + FI_RGBA_BLUE] = static_cast<BYTE>(127 + 120 * v + ((x ^ y) & 7));
      }
    }
    char name[32];
    std::snprintf(name, sizeof name, "/pic%03d.tga", n);
    const bool ok = FreeImage_Save(FIF_TARGA, dib, (folder + name).c_str(), TARGA_DEFAULT);
    FreeImage_Unload(dib);
    if (!ok) return 1;
  }
  return 0;
}
