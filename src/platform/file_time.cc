/*
 * Reads and sets last-modification times. Reads go from stat's UTC timespec to the program's local
 * seconds through UtcToLocalSeconds, and sets convert back with LocalSecondsToUtc. Copying stays
 * in UTC with nanoseconds, so no local-time conversion touches it.
 */
#include "platform/file_time.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/clock.h"

namespace rondix {
namespace {

std::optional<timespec> ModifiedUtc(const std::string& path) {
  struct stat st {};
  if (path.empty() || stat(path.c_str(), &st) != 0) return std::nullopt;
  return st.st_mtim;
}

bool SetModifiedUtc(const std::string& path, timespec utc) {
  if (path.empty()) return false;
  timespec times[2] = {};
  // UTIME_OMIT in tv_nsec makes utimensat leave that time as it is; its tv_sec is then ignored.
  times[0].tv_nsec = UTIME_OMIT;  // access time stays
  times[1] = utc;
  return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

}  // namespace

std::optional<int64_t> FileModifiedTime(const std::string& path) {
  auto utc = ModifiedUtc(path);
  if (!utc) return std::nullopt;
  return UtcToLocalSeconds(utc->tv_sec);
}

bool SetFileModifiedTime(const std::string& path, int64_t localSeconds) {
  // The nanoseconds are set to 0, so a set time is always a whole second.
  return SetModifiedUtc(path, {LocalSecondsToUtc(localSeconds), 0});
}

bool CopyFileModifiedTime(const std::string& from, const std::string& to) {
  auto utc = ModifiedUtc(from);
  return utc && SetModifiedUtc(to, *utc);
}

bool NotOlderThan(const timespec& output, const timespec& input) {
  if (output.tv_sec != input.tv_sec) return output.tv_sec > input.tv_sec;
  // Example: output {100, 0} against input {100, 999999999} is true because the output has no
  // fraction; output {100, 1} against the same input is false.
  return output.tv_nsec == 0 || output.tv_nsec >= input.tv_nsec;
}

}  // namespace rondix
