// Temporary files left behind by writers that could not remove them (killed with SIGKILL,
// a power cut between naming and renaming). A temporary's name says which process made it:
//
//   .NAME.rondix-PID-START-SYSTEM-RANDOM
//
// PID and START (the process's start time in clock ticks after boot, as /proc/PID/stat gives
// it) tell a live process from one that ended and from a later process with the same id;
// SYSTEM marks the machine and process-id namespace, because a folder shared with another
// machine or container holds files whose PID means nothing here: those are never touched.
// The first write of a run into a folder removes the temporaries whose process has ended, and
// so does a run's first look into its output folder when it writes nothing there.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rondix {

struct TemporaryOwner {
  pid_t pid = 0;
  uint64_t start = 0;   // 0 when /proc could not tell
  uint32_t system = 0;  // machine id, host name and process-id namespace, hashed
  bool operator==(const TemporaryOwner&) const = default;
};

// This process, as its temporaries name it.
TemporaryOwner ThisProcess();

// The start time of process `pid` from /proc; none when there is no such process or /proc
// does not say.
std::optional<uint64_t> ProcessStartTime(pid_t pid);

// A temporary name for the file `name`: the name is cut to its first 200 bytes, so the result
// stays within the file system's name limit whenever `name` does. `random` is 6 letters or
// digits that keep names of one process apart.
std::string TemporaryFileName(std::string_view name, const TemporaryOwner& owner,
                              std::string_view random);

// The owner recorded in a temporary name; none for any other name.
std::optional<TemporaryOwner> TemporaryOwnerOf(std::string_view fileName);

// True only when the owner is of this system and known to have ended: no process has its id,
// or the one that has started at another time. Unknown means alive.
bool OwnerEnded(const TemporaryOwner& owner);

// Removes, from the folder open as `folderFd`, the regular files whose names are temporaries
// of ended owners. Returns how many; -1 when the folder cannot be listed.
int RemoveStaleTemporaries(int folderFd);

// RemoveStaleTemporaries() for the first write into a folder since the process began or
// ForgetSweptFolders() was last called; later calls for the same folder return at once.
// Cheap enough for every write: one listing per folder. `path` names the folder along with
// its inode: a folder made again may get the same number.
void RemoveStaleTemporariesOnce(int folderFd, const std::string& path);

// The same for the folder at `path` (a trailing "/" is ignored); nothing when it is empty or
// cannot be opened.
void RemoveStaleTemporariesOnce(const std::string& path);

// Lets the next write into any folder sweep it again: at the start of a run.
void ForgetSweptFolders();

}  // namespace rondix
