#include "platform/open_files_limit.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/regular_file.h"

namespace rondix {
namespace {

// The limit the process started with, once RaiseOpenFilesLimit() has changed it.
rlimit startLimit{};
std::atomic<bool> raised{false};

// The most descriptors the kernel gives one process (fs.nr_open).
rlim_t KernelLimit() {
  std::string text;
  if (!ReadRegularFile("/proc/sys/fs/nr_open", 64, text)) {
    const unsigned long value = std::strtoul(text.c_str(), nullptr, 10);
    if (value > 0) return value;
  }
  return 1u << 20;  // the kernel's default
}

// Descriptors open now: the entries of /proc/self/fd less the one that lists them; without
// /proc, the open ones among the first few thousand.
size_t OpenDescriptors() {
  if (DIR* fds = opendir("/proc/self/fd")) {
    size_t count = 0;
    while (const dirent* entry = readdir(fds)) {
      if (entry->d_name[0] != '.') ++count;
    }
    closedir(fds);
    return count > 0 ? count - 1 : 0;
  }
  size_t count = 0;
  for (int fd = 0; fd < 4096; ++fd) count += fcntl(fd, F_GETFD) != -1;
  return count;
}

}  // namespace

void RaiseOpenFilesLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  const rlimit before = limit;
  const rlim_t most = limit.rlim_max == RLIM_INFINITY ? KernelLimit() : limit.rlim_max;
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur >= most) return;
  limit.rlim_cur = most;
  if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  if (!raised.load()) {
    startLimit = before;
    raised.store(true);
  }
}

void RestoreOpenFilesLimit() {
  if (raised.load()) setrlimit(RLIMIT_NOFILE, &startLimit);
}

size_t DescriptorsLeft() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  const size_t soft = limit.rlim_cur == RLIM_INFINITY ? static_cast<size_t>(KernelLimit())
                                                      : static_cast<size_t>(limit.rlim_cur);
  const size_t open = OpenDescriptors();
  return soft > open ? soft - open : 0;
}

}  // namespace rondix
