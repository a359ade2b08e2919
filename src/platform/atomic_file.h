// Replacing a file so that nobody ever sees a partial one. Every file the program writes
// (output pictures, config.ini, screenshots) goes through here.
//
// The new content is written into a temporary file in the target's folder that no reader
// can see: an unnamed one (O_TMPFILE) where the file system has them, else a hidden named
// one that the process records so a stop can remove it (platform/pending_files.h). Commit()
// flushes it to disk, renames it over the target in one step and flushes the folder, so the
// target holds either the old content or the whole new one, even after a crash. A failed or
// abandoned replacement leaves the old file byte for byte and no other file behind; after
// SIGKILL an unnamed temporary file simply vanishes.
//
// A symbolic link at the target is followed, link after link: the link stays a link and the
// file it finally names gets the new content (a dangling link's target is created). A
// replaced file keeps its mode (and its owner where the process may set it); where the file
// system refuses modes (FAT, some FUSE mounts) it gets the one the file system gives, as a
// plain overwrite would. A new file gets the mode any new file in that folder would get (the
// umask or the folder's default ACL).
// A target that exists but is not a regular file is refused.
//
//   FileReplacement out(path);
//   if (!out.ok()) ...                 // out.error() says why
//   write(out.fd(), ...);              // or std::fwrite(..., out.Stream())
//   if (!out.Commit()) ...             // leaving scope without Commit() abandons it
//
// A named temporary carries this process's id and start time in its name; the first write
// into a folder removes those of processes that have ended (platform/stale_temporaries.h).
//
// Tests can hold every writer at the point where its content is complete but not yet in
// place: see RONDIX_TEST_HOLD_WRITE in atomic_file.cc and tests/support/write_hold.h;
// RONDIX_TEST_NAMED_TEMPORARIES makes every temporary a named one.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

namespace rondix {

struct PendingFile;

enum class TemporaryKind {
  PreferUnnamed,  // unnamed where the folder's file system allows, named elsewhere
  Named,          // always a hidden named file (what file systems without O_TMPFILE get)
};

// Gives the new file the old one's mode; fchmod unless a test stands in for it.
using ModeSetter = int (*)(int fd, mode_t mode);

class FileReplacement {
 public:
  explicit FileReplacement(const std::string& path,
                           TemporaryKind kind = TemporaryKind::PreferUnnamed,
                           ModeSetter setMode = nullptr);
  ~FileReplacement();  // abandons an uncommitted replacement
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // True while the replacement is under way and nothing has failed.
  bool ok() const { return fd_ >= 0 && error_ == 0; }
  // errno of the first failure; 0 when none. ECANCELED once the process is stopping.
  int error() const { return error_; }

  // The temporary file, open for reading and writing at offset 0; -1 after a failure.
  int fd() const { return ok() ? fd_ : -1; }
  // A stdio stream on the same file, made on first use; the replacement owns it and
  // Commit() flushes it. Nullptr after a failure.
  std::FILE* Stream();

  // Whether the content is going to an unnamed file (for tests and messages).
  bool unnamed() const { return unnamed_; }
  // The file that gets replaced: the path with every link at its end followed.
  const std::string& target() const { return target_; }

  // Hands every byte written through Stream() to the system, without waiting for the disk:
  // the content is complete, and Flush(), FlushAll() or Commit() makes it durable. False on
  // failure.
  bool Finish();

  // Flushes the content to disk now, on the caller's thread, so that Commit() is only a
  // rename. False on failure (a full disk may only show here).
  bool Flush();

  // Flushes now, as Flush(), where FlushAll would flush this file by itself anyway (FUSE and
  // network file systems), so that writers on several threads flush side by side; elsewhere
  // only Finish(). False on failure.
  bool FlushUnlessGroupable();

  // Flushes several finished replacements at once: one flush of each local disk file system
  // they are on (syncfs) instead of one per file, since every file flush also flushes the
  // disk's cache. Where a file system reports an error, and on FUSE and network file systems,
  // files are flushed one by one, so that only the failing ones fail. Afterwards each file's
  // ok() says whether it is flushed.
  static void FlushAll(std::span<FileReplacement* const> files);

  // Who flushes the folder after the rename: Commit() itself, or the caller, who puts many
  // files into one folder and flushes it once after the last (FlushFolder).
  enum class FolderFlush : uint8_t { Now, ByCaller };

  // Flushes the content (unless Flush() did) and puts it in place. False on any failure, the
  // old file then as it was. A replacement is committed at most once; afterwards ok() is
  // false. With a `gate` (a lock not yet holding its mutex), the mutex is taken right before
  // the rename and left held for the caller, who tells of the file and then lets it go: a
  // stop that takes the mutex finds every file in place told of.
  bool Commit(FolderFlush folder = FolderFlush::Now, std::unique_lock<std::mutex>* gate = nullptr);
  // Discards the new content; the old file stays as it was. Safe to call twice.
  void Abandon();

 private:
  bool Fail(int error);
  bool Begin(const std::string& path, TemporaryKind kind, ModeSetter setMode);
  bool CreateNamed(mode_t mode);
  bool NameUnnamed();

  std::string target_;
  std::string name_;      // target's name inside its folder
  std::string tempName_;  // named temporary file, while one exists
  int folderFd_ = -1;
  int fd_ = -1;
  std::FILE* stream_ = nullptr;
  PendingFile* pending_ = nullptr;  // record of tempName_ in the pending files
  int error_ = 0;
  bool unnamed_ = false;
  bool flushed_ = false;
};

// Makes the renames into `folder` durable; false when it cannot be opened or flushed.
bool FlushFolder(const std::string& folder);

// The same for many folders: one flush per local disk file system when several folders
// share one.
// False when any folder could not be opened or flushed.
bool FlushFolders(std::span<const std::string> folders);

// Replaces the file at `path` with `bytes` as above. False on failure, with errno in `*error`
// when given.
bool ReplaceFileContents(const std::string& path, std::string_view bytes, int* error = nullptr);

// The file a write to `path` would reach: each symbolic link at the end of the path is
// followed (a relative one from its own folder) until a name that is not a link or does not
// exist. Empty, with errno in `*error`, on a loop (ELOOP) or an unreadable link.
std::string FollowLinks(const std::string& path, int* error = nullptr);

}  // namespace rondix
