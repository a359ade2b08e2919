// Clocks: monotonic milliseconds for timing runs, and the local wall time as
// seconds since 1970-01-01 00:00:00 counted in local time (how dates are stored).
#pragma once
#include <cstdint>
#include <ctime>
#include <functional>

namespace rondix {

// Milliseconds from an arbitrary fixed point; never goes backwards.
int64_t MonotonicMillis();

// Local date and time now, as seconds since 1970-01-01 00:00:00 local time.
int32_t LocalNowSeconds();

// Converts between UTC epoch seconds and local-time epoch seconds.
int64_t UtcToLocalSeconds(std::time_t utc);
std::time_t LocalSecondsToUtc(int64_t local);

// The clocks a caller may hand in (tests give fake ones); an empty one means the real clock.
// Monotonic milliseconds, as MonotonicMillis: time spent, time left, limits.
using MonotonicClock = std::function<int64_t()>;
// Local seconds, as LocalNowSeconds: dates shown, stored and put into names.
using LocalClock = std::function<int64_t()>;

inline int64_t MonotonicNow(const MonotonicClock& clock) {
  return clock ? clock() : MonotonicMillis();
}
inline int64_t LocalNow(const LocalClock& clock) { return clock ? clock() : LocalNowSeconds(); }

}  // namespace rondix
