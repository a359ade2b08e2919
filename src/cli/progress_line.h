// The self-updating line a run with many files keeps on standard error: files done of the
// total, failures, time spent and time left. Drawn only where the console gives a status
// line (a terminal); cleared before any other line is printed so the two never mix.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/clock.h"
#include "run/file_outcome.h"

namespace rondix {

// "12 of 48 files, 1 failed, 00:07 elapsed, 00:21 left"; hours appear when needed.
std::string ProgressText(const RunTally& tally, int64_t elapsedMs);

class ProgressLine {
 public:
  using Show = std::function<void(const std::string&)>;  // "" clears the line

  ProgressLine(Show show, MonotonicClock clock)
      : show_(std::move(show)), clock_(std::move(clock)), started_(MonotonicNow(clock_)) {}

  void Update(const RunTally& tally);
  void Clear();

 private:
  Show show_;
  MonotonicClock clock_;
  int64_t started_ = 0;
  bool visible_ = false;
};

}  // namespace rondix
