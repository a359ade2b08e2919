// The SVG path subset of the frame bands: any text parses to figures or to nothing, and
// every coordinate of a parsed path is a number.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "draw/svg_path.h"
#include "fuzz/check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto figures =
      rondix::ParseSvgPath(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!figures) return 0;
  for (const auto& figure : *figures) {
    for (const rondix::PathPoint& p : figure) FUZZ_CHECK(!std::isnan(p.x) && !std::isnan(p.y));
  }
  return 0;
}
