// The facts of one file of a run: what its name, its watermark text and its output depth
// read. One small value per file, filled as the conversion goes, so files converted side by
// side share nothing and no file carries the run's records.
#pragma once
#include <cstdint>
#include <string>

namespace rondix {

struct FileFacts {
  std::string inputPath;
  std::string relativeSubfolder;   // below the folder given as input, ending with "/"; else empty
  std::string outputPath;          // where it goes, or would have gone
  int32_t counter = 1;             // "%n%": successful files before it, from the run's start value
  int32_t randomValue = 1;         // "%rnd%": drawn anew after every successful file
  int32_t loadedBitsPerPixel = 0;  // depth as decoded
  int32_t targetBitsPerPixel = 0;  // depth it is written with
  int32_t finalWidth = 0;          // size after rotation and resizing
  int32_t finalHeight = 0;
};

}  // namespace rondix
