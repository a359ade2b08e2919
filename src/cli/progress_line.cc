/*
 * Formats the run's progress as one line and hands it to the show callback; Update redraws it from
 * the tally and the time since construction, and Clear blanks it with "" only while a line is
 * visible.
 */
#include "cli/progress_line.h"

#include <cstdio>

namespace rondix {
namespace {

std::string Clock(int64_t ms) {
  const int64_t seconds = ms / 1000;
  char text[32];
  // From one hour on the clock gains an hours field: 3725000 ms gives "1:02:05", 125000 ms gives
  // "02:05".
  if (seconds >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  } else {
    std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
  }
  return text;
}

}  // namespace

std::string ProgressText(const RunTally& tally, int64_t elapsedMs) {
  std::string text =
      std::to_string(tally.settled) + " of " + std::to_string(tally.total) + " files";
  if (tally.failed > 0) text += ", " + std::to_string(tally.failed) + " failed";
  text += ", " + Clock(elapsedMs) + " elapsed";
  if (tally.settled > 0 && tally.settled < tally.total) {
    // Time left extrapolates the mean per settled file, divided first: 7000 ms for 12 of 48 gives
    // 583 per file times 36, 20988 ms, "00:20". Skipped when nothing or everything is settled.
    const int64_t left = elapsedMs / tally.settled * (tally.total - tally.settled);
    text += ", " + Clock(left) + " left";
  }
  return text;
}

void ProgressLine::Update(const RunTally& tally) {
  if (!show_) return;
  show_(ProgressText(tally, MonotonicNow(clock_) - started_));
  visible_ = true;
}

void ProgressLine::Clear() {
  if (!visible_ || !show_) return;
  show_("");
  visible_ = false;
}

}  // namespace rondix
