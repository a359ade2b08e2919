/*
 * Computes the PNG row filters over raw bytes and, for Adaptive, picks one filter per row.
 * RowFilter fixes the filter, row length and left-neighbour distance at construction. Filter swaps
 * in a zero row when there is no row above, writes the type byte, then sends the row through
 * FilterWith to one of the per-type loops. In adaptive mode the unfiltered row is the first
 * candidate; each other type is tried in trial_ and replaces it only on a strictly smaller sum, so
 * ties keep the earlier type.
 */
#include "png/png_filter.h"

#include <cstdlib>
#include <cstring>

namespace rondix {
namespace {

// The loops below read only raw bytes (never filtered output), so they vectorise.

void FilterSub(const uint8_t* row, size_t n, unsigned bpp, uint8_t* out) {
  // The first bpp bytes have no left neighbour and pass through unchanged; the bound also covers a
  // row shorter than one pixel.
  std::memcpy(out, row, bpp < n ? bpp : n);
  for (size_t i = bpp; i < n; ++i) out[i] = static_cast<uint8_t>(row[i] - row[i - bpp]);
}

void FilterUp(const uint8_t* row, const uint8_t* prior, size_t n, uint8_t* out) {
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(row[i] - prior[i]);
}

void FilterAverage(const uint8_t* row, const uint8_t* prior, size_t n, unsigned bpp, uint8_t* out) {
  const size_t head = bpp < n ? bpp : n;
  // With no left neighbour the prediction is half the byte above: a byte of 100 under 51 becomes
  // 100 - 25 = 75.
  for (size_t i = 0; i < head; ++i) out[i] = static_cast<uint8_t>(row[i] - (prior[i] >> 1));
  for (size_t i = bpp; i < n; ++i) {
    out[i] = static_cast<uint8_t>(row[i] - ((row[i - bpp] + prior[i]) >> 1));
  }
}

void FilterPaeth(const uint8_t* row, const uint8_t* prior, size_t n, unsigned bpp, uint8_t* out) {
  const size_t head = bpp < n ? bpp : n;
  // With no left neighbour the predictor is the byte above.
  for (size_t i = 0; i < head; ++i) out[i] = static_cast<uint8_t>(row[i] - prior[i]);
  // Branch-free, so the loop vectorises.
  for (size_t i = bpp; i < n; ++i) {
    const int16_t a = row[i - bpp];
    const int16_t b = prior[i];
    const int16_t c = prior[i - bpp];
    // pa, pb and pc are the distances of a + b - c from a, b and c, reduced so no intermediate
    // needs the sum itself.
    const int16_t pa = static_cast<int16_t>(std::abs(b - c));
    const int16_t pb = static_cast<int16_t>(std::abs(a - c));
    const int16_t pc = static_cast<int16_t>(std::abs(a + b - 2 * c));
    const int16_t bc = pb <= pc ? b : c;
    // Ties go to a, then b, then c. With a = 10, b = 20, c = 12: pa = 8, pb = 2, pc = 6, so b (20)
    // is the prediction.
    const int16_t predicted = pa <= pb && pa <= pc ? a : bc;
    out[i] = static_cast<uint8_t>(row[i] - predicted);
  }
}

void FilterWith(PngFilter filter, const uint8_t* row, const uint8_t* prior, size_t n, unsigned bpp,
                uint8_t* out) {
  switch (filter) {
    case PngFilter::Sub: FilterSub(row, n, bpp, out); return;
    case PngFilter::Up: FilterUp(row, prior, n, out); return;
    case PngFilter::Average: FilterAverage(row, prior, n, bpp, out); return;
    case PngFilter::Paeth: FilterPaeth(row, prior, n, bpp, out); return;
    case PngFilter::None:
    case PngFilter::Adaptive: break;
  }
  // Only None falls through to here; Filter handles Adaptive itself and never passes it in.
  std::memcpy(out, row, n);
}

// Sum of the bytes read as signed values, as libpng's heuristic counts them.
uint64_t SignedSum(const uint8_t* bytes, size_t n) {
  uint64_t sum = 0;
  for (size_t i = 0; i < n; ++i) {
    const int8_t value = static_cast<int8_t>(bytes[i]);
    // A byte of 0xFF counts as 1 and 0x80 as 128.
    sum += static_cast<uint8_t>(value < 0 ? -value : value);
  }
  return sum;
}

}  // namespace

RowFilter::RowFilter(PngFilter filter, size_t rowBytes, unsigned pixelBytes)
    : filter_(filter), rowBytes_(rowBytes), pixelBytes_(pixelBytes ? pixelBytes : 1) {
  // None and Sub never read the row above, so they get no zero row.
  if (filter_ != PngFilter::None && filter_ != PngFilter::Sub) zeros_.assign(rowBytes, 0);
  if (filter_ == PngFilter::Adaptive) trial_.resize(rowBytes);
}

void RowFilter::Filter(const uint8_t* row, const uint8_t* prior, uint8_t* out) {
  if (prior == nullptr) prior = zeros_.data();
  if (filter_ != PngFilter::Adaptive) {
    out[0] = static_cast<uint8_t>(filter_);
    FilterWith(filter_, row, prior, rowBytes_, pixelBytes_, out + 1);
    return;
  }
  // Keep the best candidate in out + 1; try the others in trial_.
  out[0] = static_cast<uint8_t>(PngFilter::None);
  std::memcpy(out + 1, row, rowBytes_);
  uint64_t best = SignedSum(out + 1, rowBytes_);
  for (PngFilter candidate :
       {PngFilter::Sub, PngFilter::Up, PngFilter::Average, PngFilter::Paeth}) {
    FilterWith(candidate, row, prior, rowBytes_, pixelBytes_, trial_.data());
    const uint64_t sum = SignedSum(trial_.data(), rowBytes_);
    if (sum < best) {
      best = sum;
      out[0] = static_cast<uint8_t>(candidate);
      std::memcpy(out + 1, trial_.data(), rowBytes_);
    }
  }
}

}  // namespace rondix
