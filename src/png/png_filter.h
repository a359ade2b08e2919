// PNG row filters: each row is stored as the difference to a prediction from its left,
// upper and upper-left neighbours, which makes smooth pictures compress far better.
//
// A RowFilter filters one row at a time against the row above it (the raw, unfiltered
// bytes of the previous row of the same pass; zeros above the first row) and writes the
// filter type byte followed by the filtered bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rondix {

enum class PngFilter : uint8_t {
  None = 0,
  Sub = 1,
  Up = 2,
  Average = 3,
  Paeth = 4,
  // Per row, the filter whose output has the smallest sum of absolute byte values (as
  // signed bytes): the heuristic libpng uses, slower by the four trial filters.
  Adaptive = 5,
};

class RowFilter {
 public:
  // rowBytes: bytes of one row without the filter byte; pixelBytes: distance to the left
  // neighbour in bytes (the bytes of one pixel, at least 1).
  RowFilter(PngFilter filter, size_t rowBytes, unsigned pixelBytes);

  // out receives 1 + rowBytes bytes. prior is null above the first row of a pass.
  void Filter(const uint8_t* row, const uint8_t* prior, uint8_t* out);

 private:
  PngFilter filter_;
  size_t rowBytes_;
  unsigned pixelBytes_;
  std::vector<uint8_t> zeros_;  // the row above the first row
  std::vector<uint8_t> trial_;  // Adaptive: one candidate row
};

}  // namespace rondix
