/*
 * Wraps one non-blocking inotify descriptor. Watch adds folders with a fixed mask, and Read drains
 * every waiting record into FolderEvent values. ChangeOf maps each kernel mask to a single
 * FolderChange and drops the kinds the program does not act on. The descriptor is opened by the
 * constructor and closed by the destructor. A failed open leaves fd_ at -1 and errno in error_.
 */
#include "platform/folder_events.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rondix {
namespace {

// IN_ONLYDIR makes the watch fail for anything but a folder. IN_EXCL_UNLINK stops notices for
// names after they are unlinked.
constexpr uint32_t kWatched = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                              IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;

// The tests run in priority order, so a mask with several bits set maps to the first match.
// Overflow outranks the folder going away, which outranks the name events. IN_Q_OVERFLOW and
// IN_IGNORED come from the kernel without being asked for.
bool ChangeOf(uint32_t mask, FolderChange& change) {
  if (mask & IN_Q_OVERFLOW) {
    change = FolderChange::Overflow;
  } else if (mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
    change = FolderChange::FolderGone;
  } else if (mask & IN_CLOSE_WRITE) {
    change = FolderChange::Written;
  } else if (mask & IN_MOVED_TO) {
    change = FolderChange::MovedIn;
  } else if (mask & IN_CREATE) {
    // A file made is taken when it is closed; only a new folder needs a look now.
    if (!(mask & IN_ISDIR)) return false;
    change = FolderChange::Created;
  } else if (mask & (IN_DELETE | IN_MOVED_FROM)) {
    change = FolderChange::Gone;
  } else {
    return false;
  }
  return true;
}

}  // namespace

FolderEvents::FolderEvents() {
  // IN_NONBLOCK lets Read stop on EAGAIN once everything is drained, instead of blocking the poll
  // loop.
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) error_ = errno;
}

FolderEvents::~FolderEvents() {
  if (fd_ >= 0) close(fd_);
}

int FolderEvents::Watch(const std::string& folder) {
  return inotify_add_watch(fd_, folder.c_str(), kWatched);
}

void FolderEvents::Unwatch(int watch) { inotify_rm_watch(fd_, watch); }

bool FolderEvents::Read(std::vector<FolderEvent>& events) {
  alignas(inotify_event) char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    // EAGAIN means the queue is drained and EINTR an interrupted read; both leave the descriptor
    // usable. Any other error reports failure.
    if (n < 0) return errno == EAGAIN || errno == EINTR;
    if (n == 0) return false;
    for (ssize_t at = 0; at < n;) {
      inotify_event event;
      // The header is copied out of the char buffer. The name follows the header, and len counts
      // its NUL padding, so adding len lands on the next record.
      std::memcpy(&event, buffer + at, sizeof event);
      const char* name = buffer + at + sizeof event;
      at += static_cast<ssize_t>(sizeof event + event.len);
      FolderChange change{};
      if (!ChangeOf(event.mask, change)) continue;
      // An overflow gets watch -1 whatever wd holds.
      events.push_back({change == FolderChange::Overflow ? -1 : event.wd, change,
                        (event.mask & IN_ISDIR) != 0,
                        event.len != 0 ? std::string(name) : std::string()});
    }
  }
}

// ENOSPC from inotify_add_watch means the per-user watch limit is reached; EMFILE from
// inotify_init1 means the instance limit is reached.
std::string WatchFailureReason(int error) {
  if (error == ENOSPC) {
    return "the limit of folder watches is reached (raise it with sysctl "
           "fs.inotify.max_user_watches=N)";
  }
  if (error == EMFILE) {
    return "the limit of watching programs is reached (raise it with sysctl "
           "fs.inotify.max_user_instances=N)";
  }
  return std::strerror(error);
}

}  // namespace rondix
