// The kernel's notices of changes in folders (inotify), read without blocking from one
// descriptor that a poll loop waits on.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rondix {

// What happened to a name in a watched folder, or to the folder itself.
enum class FolderChange : uint8_t {
  Written,     // a file written and closed
  MovedIn,     // a name moved in (how most editors save; also a folder moved in)
  Created,     // a folder made
  Gone,        // a name removed or moved away
  FolderGone,  // the watched folder itself was removed or moved away; its watch ends
  Overflow,    // the kernel dropped notices: look at everything again
};

struct FolderEvent {
  int watch = -1;  // the folder's watch; -1 for Overflow
  FolderChange change = FolderChange::Overflow;
  bool isFolder = false;
  std::string name;  // empty for the folder itself
};

class FolderEvents {
 public:
  // errno of the failure in error(); fd() is then -1.
  FolderEvents();
  ~FolderEvents();
  FolderEvents(const FolderEvents&) = delete;
  FolderEvents& operator=(const FolderEvents&) = delete;

  int fd() const { return fd_; }
  int error() const { return error_; }

  // The watch of `folder`, the same one for a folder watched already; -1 with errno set
  // when it cannot be watched (ENOSPC: the user's watch limit is reached).
  int Watch(const std::string& folder);
  void Unwatch(int watch);

  // Appends every notice waiting; returns false once the descriptor fails.
  bool Read(std::vector<FolderEvent>& events);

 private:
  int fd_ = -1;
  int error_ = 0;
};

// What to say when a folder could not be watched, for `error` from Watch.
std::string WatchFailureReason(int error);

}  // namespace rondix
