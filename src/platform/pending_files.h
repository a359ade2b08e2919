// Named temporary files that exist only while a file is being replaced, kept in one place so
// that a stopping process can remove them all before it ends.
//
// The record is a fixed table of slots changed only through atomics: registering never
// allocates, and AbandonPendingFiles() may run on a signal-handling thread (or in a signal
// handler) while other threads write files.
#pragma once
#include <string_view>

namespace rondix {

// Longest temporary name the table holds (the name only, relative to its folder).
inline constexpr size_t kPendingNameLimit = 255;

// Records the file `name` in the folder open as `folderFd` and returns its slot, or -1 when
// the name is too long, the table is full, or the files have been abandoned already. The
// folder descriptor must stay open until ForgetPendingFile().
int RegisterPendingFile(int folderFd, std::string_view name);

// Drops the record; call once the file has been renamed away or removed. Waits for a removal
// by AbandonPendingFiles() that is under way on this slot, so the folder may then be closed.
void ForgetPendingFile(int slot);

// Removes every recorded file and marks the process as stopping: from then on
// PendingFilesAbandoned() is true and new registrations fail. Async-signal-safe.
void AbandonPendingFiles();
bool PendingFilesAbandoned();

}  // namespace rondix
