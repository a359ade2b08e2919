#include "png/png_filter_pick.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace rondix {
namespace {

// The sample: a 32nd of the pass, at least 256 KiB (all of a small picture), at most 4 MiB
// (it is held three times over, and a huge picture must not cost memory by its size), in
// 8 strips.
constexpr size_t kSampleShare = 32;
constexpr size_t kSampleFloor = size_t{256} << 10;
constexpr size_t kSampleCeiling = size_t{4} << 20;
constexpr unsigned kStrips = 8;

struct Strip {
  unsigned first;  // first row
  unsigned count;
};

std::vector<Strip> SampleStrips(const PngPass& pass) {
  const size_t rowBytes = pass.rowBytes + 1;
  const size_t total = rowBytes * pass.height;
  const size_t wanted = std::clamp(total / kSampleShare, kSampleFloor, kSampleCeiling);
  if (wanted >= total) return {{0, pass.height}};
  const unsigned rows = static_cast<unsigned>(std::max<size_t>(1, wanted / rowBytes));
  const unsigned perStrip = std::max(1u, rows / kStrips);
  std::vector<Strip> strips;
  for (unsigned k = 0; k < kStrips; ++k) {
    const unsigned first =
        static_cast<unsigned>(size_t{k} * (pass.height - perStrip) / (kStrips - 1));
    strips.push_back({first, perStrip});
  }
  return strips;
}

}  // namespace

PngFilter PickFilter(const PngRows& rows, const PngLayout& layout,
                     std::span<const PngFilter> candidates, int trialLevel) {
  if (candidates.size() == 1) return candidates[0];
  // The pass with the most data stands for the picture.
  size_t p = 0;
  for (size_t i = 1; i < rows.Passes().size(); ++i) {
    const PngPass& a = rows.Passes()[i];
    const PngPass& b = rows.Passes()[p];
    if (a.rowBytes * a.height > b.rowBytes * b.height) p = i;
  }
  const PngPass& pass = rows.Passes()[p];
  const std::vector<Strip> strips = SampleStrips(pass);

  // Raw rows of the sample, each strip led by the row above it (zeros at the top). Rows
  // that cannot be read fail the writing itself; any choice will do here.
  PngRowCursor cursor = rows.NewCursor();
  std::vector<std::vector<uint8_t>> raw;
  size_t sampleRows = 0;
  for (const Strip& strip : strips) {
    for (unsigned y = strip.first == 0 ? 0 : strip.first - 1; y < strip.first + strip.count; ++y) {
      raw.emplace_back(pass.rowBytes);
      if (!rows.Row(p, y, raw.back().data(), cursor)) return candidates[0];
    }
    sampleRows += strip.count;
  }

  libdeflate_compressor* compressor = libdeflate_alloc_compressor(trialLevel);
  if (compressor == nullptr) return candidates[0];
  std::vector<uint8_t> filtered(sampleRows * (pass.rowBytes + 1));
  std::vector<uint8_t> packed(libdeflate_deflate_compress_bound(compressor, filtered.size()));
  PngFilter best = candidates[0];
  size_t bestSize = SIZE_MAX;
  for (PngFilter candidate : candidates) {
    RowFilter filter(candidate, pass.rowBytes, layout.FilterBytes());
    uint8_t* out = filtered.data();
    size_t r = 0;
    for (const Strip& strip : strips) {
      const uint8_t* prior = nullptr;
      if (strip.first > 0) prior = raw[r++].data();
      for (unsigned i = 0; i < strip.count; ++i, out += pass.rowBytes + 1) {
        filter.Filter(raw[r].data(), prior, out);
        prior = raw[r++].data();
      }
    }
    const size_t size = libdeflate_deflate_compress(compressor, filtered.data(), filtered.size(),
                                                    packed.data(), packed.size());
    if (size != 0 && size < bestSize) {
      bestSize = size;
      best = candidate;
    }
  }
  libdeflate_free_compressor(compressor);
  return best;
}

}  // namespace rondix
