// What the conversion of one file gives back: a value, so that files converted side by
// side never share fields.
#pragma once
#include <cstdint>
#include <string>

namespace rondix {

struct FileOutcome {
  std::string inputPath;
  std::string relativeSubfolder;
  bool written = false;
  std::string outputPath;          // where it went, or would have gone
  std::string fileFormat;          // what the file is, for the debug lines
  int32_t loadedBitsPerPixel = 0;  // depth as decoded
  int32_t targetBitsPerPixel = 0;  // depth it was written with
  int32_t finalWidth = 0;          // size after rotation and resizing
  int32_t finalHeight = 0;
  int64_t milliseconds = 0;        // time the conversion took
  std::string reason;              // why it was not written; empty when it was
};

// Where a run stands, as its files are settled in input order.
struct RunTally {
  int32_t total = 0;
  int32_t settled = 0;
  int32_t written = 0;
  int32_t failed = 0;
};

}  // namespace rondix
