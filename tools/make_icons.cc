// Build-time tool: writes the program's icon as PNG files in the freedesktop icon theme
// layout, one per size, drawn from the program's own artwork.
//   make_icons OUTPUT_FOLDER   ->  OUTPUT_FOLDER/hicolor/<N>x<N>/apps/rondix.png
#include <QImage>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "ui/icon_art.h"

namespace {

constexpr std::array<int, 7> kSizes = {16, 24, 32, 48, 64, 128, 256};
constexpr int kDotsPerMetre = 3780;  // 96 dpi, whatever screen the build sees

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icons OUTPUT_FOLDER\n");
    return 2;
  }
  for (int size : kSizes) {
    const std::string side = std::to_string(size);
    const std::filesystem::path folder =
        std::filesystem::path(argv[1]) / "hicolor" / (side + "x" + side) / "apps";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    QImage icon = rondix::DrawAppIcon(size);
    icon.setDotsPerMeterX(kDotsPerMetre);
    icon.setDotsPerMeterY(kDotsPerMetre);
    // Written aside and renamed, so an interrupted build never leaves half a picture.
    const std::string target = (folder / "rondix.png").string();
    const std::string temporary = target + ".tmp";
    if (icon.isNull() || !icon.save(QString::fromStdString(temporary), "PNG") ||
        std::rename(temporary.c_str(), target.c_str()) != 0) {
      std::remove(temporary.c_str());
      std::fprintf(stderr, "make_icons: cannot write %s\n", target.c_str());
      return 1;
    }
  }
  return 0;
}
