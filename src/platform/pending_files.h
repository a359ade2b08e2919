// Named temporary files that exist only while a file is being replaced, kept in one place so
// that a stopping process can remove them all before it ends.
//
// The record is a list of chunks of slots, changed only through atomics: a chunk is added
// (outside any signal handler) when every slot is taken and never freed, so the record grows
// with the files written at once and has no fixed size. AbandonPendingFiles() may run on a
// signal-handling thread (or in a signal handler) while other threads write files.
//
// A file is recorded before it is made, and the maker says when the making is over:
//
//   PendingFile* pending = RegisterPendingFile(folderFd, name);   // null: stopping
//   int fd = openat(folderFd, name, O_CREAT | O_EXCL ...);         // or linkat
//   if (fd < 0) ForgetPendingFile(pending);
//   else if (!PendingFileMade(pending)) ... a stop came: remove it and forget it
//
// A stop waits for a making under way on another thread (one system call), so no file is
// made after the stop has walked past its record.
#pragma once
#include <string_view>

namespace rondix {

// Longest temporary name the record holds (the name only, relative to its folder).
inline constexpr size_t kPendingNameLimit = 255;

struct PendingFile;

// Records the file `name`, about to be made in the folder open as `folderFd`. Null when the
// name is too long, memory runs out, or the files have been abandoned already: then nothing
// may be made. The folder descriptor must stay open until ForgetPendingFile().
PendingFile* RegisterPendingFile(int folderFd, std::string_view name);

// Ends the making of a recorded file that now exists. False when the files were abandoned
// meanwhile: the maker then removes the file (unless the stop did) and forgets it.
bool PendingFileMade(PendingFile* file);

// Drops the record; call once the file has been renamed away or removed, or was never made.
// Waits for a removal by AbandonPendingFiles() that is under way on it, so the folder may
// then be closed. Null is ignored.
void ForgetPendingFile(PendingFile* file);

// Removes every recorded file and marks the process as stopping: from then on
// PendingFilesAbandoned() is true and new registrations fail. Async-signal-safe.
void AbandonPendingFiles();
bool PendingFilesAbandoned();

// Ends the stop once every writer that saw it has ended: the desktop saves its settings after
// a run stopped by a signal.
void AllowPendingFilesAgain();

}  // namespace rondix
