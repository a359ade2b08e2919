#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

#include "platform/pending_files.h"
#include "platform/stale_temporaries.h"

namespace rondix {
namespace {

// Same limit as the kernel's own link resolution.
constexpr int kMaxLinks = 40;

// Six letters or digits, unpredictable enough that names of parallel threads do not collide.
std::string RandomSuffix() {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[6];
  if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    static std::atomic<unsigned> counter{0};
    unsigned long mix = static_cast<unsigned long>(std::time(nullptr)) * 2654435761u ^
                        static_cast<unsigned long>(getpid()) << 16 ^ counter.fetch_add(7919);
    for (unsigned char& b : bytes) {
      b = static_cast<unsigned char>(mix);
      mix = mix * 6364136223846793005ul + 1442695040888963407ul;
    }
  }
  std::string suffix;
  for (unsigned char b : bytes) suffix += kChars[b % (sizeof kChars - 1)];
  return suffix;
}

// Hidden, and recognisably ours and this process's (platform/stale_temporaries.h).
std::string TemporaryName(const std::string& name) {
  return TemporaryFileName(name, ThisProcess(), RandomSuffix());
}

// Test hook: with RONDIX_TEST_NAMED_TEMPORARIES set, every temporary file is a named one, as
// on file systems without unnamed files.
TemporaryKind KindForTest(TemporaryKind kind) {
  const char* named = std::getenv("RONDIX_TEST_NAMED_TEMPORARIES");
  return named != nullptr && *named != '\0' ? TemporaryKind::Named : kind;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Test hook: with RONDIX_TEST_HOLD_WRITE=PREFIX, a writer whose content is complete but not
// yet in place writes one byte into the FIFO PREFIX.reached, then waits for one byte from
// PREFIX.release. Tests stop or kill a writer there, at a known point and without sleeping.
void HoldForTest() {
  const char* prefix = std::getenv("RONDIX_TEST_HOLD_WRITE");
  if (prefix == nullptr || *prefix == '\0') return;
  const std::string reached = std::string(prefix) + ".reached";
  const std::string release = std::string(prefix) + ".release";
  char byte = 'r';
  if (const int fd = open(reached.c_str(), O_WRONLY | O_CLOEXEC); fd >= 0) {
    [[maybe_unused]] ssize_t n = write(fd, &byte, 1);
    close(fd);
  }
  if (const int fd = open(release.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
    [[maybe_unused]] ssize_t n = read(fd, &byte, 1);
    close(fd);
  }
}

}  // namespace

std::string FollowLinks(const std::string& path, int* error) {
  std::string current = path;
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    struct stat info {};
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    char link[PATH_MAX];
    const ssize_t n = readlink(current.c_str(), link, sizeof link);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof link) {
      if (error) *error = n < 0 ? errno : ENAMETOOLONG;
      return {};
    }
    const std::string_view next(link, static_cast<size_t>(n));
    if (next.front() == '/') {
      current = next;
    } else {
      // A relative link counts from the folder that holds the link.
      const size_t slash = current.rfind('/');
      current = (slash == std::string::npos ? std::string() : current.substr(0, slash + 1)) +
                std::string(next);
    }
  }
  if (error) *error = ELOOP;
  return {};
}

FileReplacement::FileReplacement(const std::string& path, TemporaryKind kind, ModeSetter setMode) {
  Begin(path, kind, setMode != nullptr ? setMode : &fchmod);
}

FileReplacement::~FileReplacement() { Abandon(); }

bool FileReplacement::Fail(int error) {
  if (error_ == 0) error_ = error != 0 ? error : EIO;
  Abandon();
  return false;
}

bool FileReplacement::Begin(const std::string& path, TemporaryKind kind, ModeSetter setMode) {
  if (PendingFilesAbandoned()) return Fail(ECANCELED);
  int error = 0;
  target_ = FollowLinks(path, &error);
  if (target_.empty()) return Fail(error != 0 ? error : ENOENT);
  const size_t slash = target_.rfind('/');
  name_ = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  if (name_.empty() || name_ == "." || name_ == "..") return Fail(EISDIR);
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : target_.substr(0, slash);

  // A folder we may write but not list can still take the file; it only cannot be flushed.
  folderFd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd_ < 0 && errno == EACCES)
    folderFd_ = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folderFd_ < 0) return Fail(errno);
  // What killed writers left here goes with the first write into the folder.
  RemoveStaleTemporariesOnce(folderFd_, folder);

  struct stat old {};
  const bool exists = fstatat(folderFd_, name_.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  if (!exists && errno != ENOENT) return Fail(errno);
  if (exists && !S_ISREG(old.st_mode)) return Fail(S_ISDIR(old.st_mode) ? EISDIR : EINVAL);

  // A new file is created with 0666 so the kernel applies the umask or the folder's default
  // ACL, as for any new file; a replaced one starts private and then takes the old mode.
  const mode_t mode = exists ? 0600 : 0666;
  if (KindForTest(kind) == TemporaryKind::PreferUnnamed) {
    fd_ = openat(folderFd_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    // It is put in place through /proc; without /proc a named file is the way.
    struct stat proc {};
    if (fd_ >= 0 && stat(("/proc/self/fd/" + std::to_string(fd_)).c_str(), &proc) != 0) {
      close(fd_);
      fd_ = -1;
    }
    unnamed_ = fd_ >= 0;
  }
  if (fd_ < 0 && !CreateNamed(mode)) return false;

  if (exists) {
    // What an overwrite in place would keep; an owner we may not give is left as it is.
    if (old.st_uid != geteuid() || old.st_gid != getegid()) {
      [[maybe_unused]] int ignored = fchown(fd_, old.st_uid, old.st_gid);
    }
    // A file system without modes gives its own; the old file is replaced all the same.
    if (setMode(fd_, old.st_mode & 07777) != 0 && errno != EPERM && errno != ENOSYS &&
        errno != ENOTSUP && errno != EOPNOTSUPP) {
      return Fail(errno);
    }
  }
  return true;
}

bool FileReplacement::CreateNamed(mode_t mode) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = TemporaryName(name_);
    // Recorded before it exists, so a stop at any moment finds it.
    PendingFile* pending = RegisterPendingFile(folderFd_, name);
    if (pending == nullptr) return Fail(PendingFilesAbandoned() ? ECANCELED : ENOMEM);
    const int fd =
        openat(folderFd_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
      const int error = errno;
      ForgetPendingFile(pending);
      if (error == EEXIST) continue;
      return Fail(error);
    }
    fd_ = fd;
    tempName_ = name;
    pending_ = pending;
    // A stop came while the file was made: Abandon() removes it.
    if (!PendingFileMade(pending)) return Fail(ECANCELED);
    return true;
  }
  return Fail(EEXIST);
}

bool FileReplacement::NameUnnamed() {
  const std::string source = "/proc/self/fd/" + std::to_string(fd_);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = TemporaryName(name_);
    PendingFile* pending = RegisterPendingFile(folderFd_, name);
    if (pending == nullptr) return Fail(PendingFilesAbandoned() ? ECANCELED : ENOMEM);
    if (linkat(AT_FDCWD, source.c_str(), folderFd_, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      const int error = errno;
      ForgetPendingFile(pending);
      if (error == EEXIST) continue;
      return Fail(error);
    }
    tempName_ = name;
    pending_ = pending;
    if (!PendingFileMade(pending)) return Fail(ECANCELED);
    return true;
  }
  return Fail(EEXIST);
}

std::FILE* FileReplacement::Stream() {
  if (!ok()) return nullptr;
  if (stream_ == nullptr) {
    stream_ = fdopen(fd_, "w+b");
    if (stream_ == nullptr) Fail(errno);
  }
  return stream_;
}

bool FileReplacement::Finish() {
  if (!ok()) return Fail(EBADF);
  if (stream_ != nullptr) {
    if (std::fflush(stream_) != 0) return Fail(errno);
    if (std::ferror(stream_)) return Fail(EIO);
  }
  return true;
}

bool FileReplacement::Flush() {
  if (!Finish()) return false;
  // Errors such as a full disk may only show when the data leaves the caches.
  if (fsync(fd_) != 0) return Fail(errno);
  flushed_ = true;
  return true;
}

namespace {

// The file system a descriptor is on; nullopt when it cannot be told.
std::optional<dev_t> DeviceOf(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return std::nullopt;
  return st.st_dev;
}

// Whether one syncfs of the file system `fd` is on puts every file's data and names on its
// disk, as an fsync of each would: true for the local disk file systems (and overlay, whose
// syncfs flushes the one below, as a container's root has it). On others (FUSE,
// network file systems) it may only hand the data on without the flush each file's fsync
// asks of the server, so their files are flushed one by one.
bool OneFlushCoversAll(int fd) {
  struct statfs fs {};
  if (fstatfs(fd, &fs) != 0) return false;
  constexpr unsigned long kLocal[] = {0xEF53 /* ext2, ext3, ext4 */, 0x58465342 /* xfs */,
                                      0x9123683E /* btrfs */,        0xF2F52010 /* f2fs */,
                                      0x01021994 /* tmpfs */,        0x794C7630 /* overlay */};
  const auto type = static_cast<unsigned long>(fs.f_type);
  return std::find(std::begin(kLocal), std::end(kLocal), type) != std::end(kLocal);
}

}  // namespace

bool FileReplacement::FlushUnlessGroupable() {
  if (!ok()) return Fail(EBADF);
  return OneFlushCoversAll(fd_) ? Finish() : Flush();
}

void FileReplacement::FlushAll(std::span<FileReplacement* const> files) {
  std::map<dev_t, std::vector<FileReplacement*>> byDevice;
  for (FileReplacement* file : files) {
    if (file == nullptr || file->flushed_ || !file->Finish()) continue;
    const std::optional<dev_t> device = DeviceOf(file->fd_);
    if (device) {
      byDevice[*device].push_back(file);
    } else {
      file->Flush();
    }
  }
  for (const auto& [device, group] : byDevice) {
    // One file alone is flushed by itself: as cheap, and nothing else is waited for.
    if (group.size() > 1 && OneFlushCoversAll(group.front()->fd_) &&
        syncfs(group.front()->fd_) == 0) {
      // Everything is on the disk now but what failed to get there: each file's own write
      // errors since it was opened are told by waiting on its whole range, which flushes
      // nothing a second time (syncfs alone would tell only errors newer than the one
      // descriptor it is given).
      for (FileReplacement* file : group) {
        if (sync_file_range(file->fd_, 0, 0,
                            SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                SYNC_FILE_RANGE_WAIT_AFTER) == 0) {
          file->flushed_ = true;
        } else {
          file->Fail(errno);
        }
      }
    } else {
      for (FileReplacement* file : group) file->Flush();
    }
  }
}

bool FileReplacement::Commit(FolderFlush folder, std::unique_lock<std::mutex>* gate) {
  if (!ok()) return Fail(EBADF);
  HoldForTest();
  // Once flushed, the content is never flushed a second time.
  if (!flushed_ && !Flush()) return false;
  if (unnamed_ && !NameUnnamed()) return false;
  if (gate != nullptr && gate->mutex() != nullptr && !gate->owns_lock()) gate->lock();
  if (PendingFilesAbandoned()) return Fail(ECANCELED);
  if (renameat(folderFd_, tempName_.c_str(), folderFd_, name_.c_str()) != 0) return Fail(errno);
  tempName_.clear();
  ForgetPendingFile(pending_);
  pending_ = nullptr;
  // Makes the rename itself durable; a folder open only as a path cannot be flushed.
  if (folder == FolderFlush::Now) fsync(folderFd_);
  Abandon();  // nothing is left to discard: this only closes
  return true;
}

bool FlushFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool flushed = fsync(fd) == 0;
  close(fd);
  return flushed;
}

bool FlushFolders(std::span<const std::string> folders) {
  bool flushed = true;
  std::map<dev_t, std::vector<std::string>> byDevice;
  for (const std::string& folder : folders) {
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0) {
      flushed = false;
      continue;
    }
    byDevice[st.st_dev].push_back(folder);
  }
  for (const auto& [device, group] : byDevice) {
    if (group.size() > 1) {
      const int fd = open(group.front().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (fd >= 0 && OneFlushCoversAll(fd) && syncfs(fd) == 0) {
        close(fd);
        continue;
      }
      if (fd >= 0) close(fd);
    }
    for (const std::string& folder : group) flushed = FlushFolder(folder) && flushed;
  }
  return flushed;
}

void FileReplacement::Abandon() {
  if (stream_ != nullptr) {
    std::fclose(stream_);
  } else if (fd_ >= 0) {
    close(fd_);
  }
  stream_ = nullptr;
  fd_ = -1;
  if (!tempName_.empty()) unlinkat(folderFd_, tempName_.c_str(), 0);
  tempName_.clear();
  ForgetPendingFile(pending_);
  pending_ = nullptr;
  if (folderFd_ >= 0) close(folderFd_);
  folderFd_ = -1;
}

bool ReplaceFileContents(const std::string& path, std::string_view bytes, int* error) {
  FileReplacement out(path);
  if (out.ok() && !WriteAll(out.fd(), bytes)) {
    if (error) *error = errno;
    return false;
  }
  if (out.Commit()) return true;
  if (error) *error = out.error();
  return false;
}

}  // namespace rondix
