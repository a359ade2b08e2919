// Which row filter suits a picture best: each candidate filters a sample of the picture's
// rows (a few strips spread over its height, or all of it when small) that libdeflate then
// compresses; the smallest result wins. Smooth synthetic pictures favour Up, photographs
// Paeth or the per-row heuristic: one fixed choice is up to 20 % larger on one of them.
#pragma once
#include <span>

#include "png/png_filter.h"
#include "png/png_rows.h"

namespace rondix {

// candidates: in order of preference when two give the same size (cheapest first).
// trialLevel: the libdeflate level the samples are compressed with.
PngFilter PickFilter(const PngRows& rows, const PngLayout& layout,
                     std::span<const PngFilter> candidates, int trialLevel);

}  // namespace rondix
