/*
 * Opens the paths a user names and reads whole descriptors up to a byte bound. OpenRegularFd opens
 * without blocking, keeps only regular files and then turns blocking reads back on.
 * OpenRegularFile wraps its descriptor in a FILE, and ReadRegularFile hands it to ReadAllFrom.
 * ReadStreamToEnd instead opens with blocking, also takes pipes and character devices, and reads
 * through the same ReadAllFrom. Every refusal carries a FileProblem and an errno, which
 * FileRefusalText turns into words.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rondix {

// `maxBytes` is used only for TooLarge; with the default of 0 the text reads "larger than 0
// bytes".
std::string FileRefusalText(const FileRefusal& refusal, uint64_t maxBytes) {
  switch (refusal.problem) {
    case FileProblem::None: return {};
    case FileProblem::Missing: return "no such file";
    case FileProblem::NotRegular: return "not a regular file";
    case FileProblem::TooLarge: return "larger than " + std::to_string(maxBytes) + " bytes";
    case FileProblem::Unreadable: return std::strerror(refusal.error);
    case FileProblem::NotStream: return "not a file, pipe or character device";
  }
  return {};
}

int OpenRegularFd(const std::string& path, FileRefusal* refusal) {
  FileRefusal local;
  // With a null `refusal` the reason goes into a local, so every branch below can set `why`
  // without checking.
  FileRefusal& why = refusal != nullptr ? *refusal : local;
  // O_NONBLOCK keeps a named pipe from holding the open until a writer comes; it is cleared again
  // once the file is known to be regular.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = {errno == ENOENT ? FileProblem::Missing : FileProblem::Unreadable, errno};
    return -1;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    why = {FileProblem::Unreadable, errno};
  } else if (!S_ISREG(st.st_mode)) {
    // A folder gets EISDIR so callers can tell it from other non-regular files; anything else gets
    // 0.
    why = {FileProblem::NotRegular, S_ISDIR(st.st_mode) ? EISDIR : 0};
  } else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    why = {FileProblem::Unreadable, errno};
  } else {
    why = {};
    return fd;
  }
  // Every refusal after a successful open ends here, so only the success branch hands the
  // descriptor out.
  close(fd);
  return -1;
}

std::FILE* OpenRegularFile(const std::string& path, FileRefusal* refusal) {
  const int fd = OpenRegularFd(path, refusal);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "rb");
  // On failure the descriptor is closed here; on success the FILE owns it and closes it with
  // fclose.
  if (!file) {
    if (refusal != nullptr) *refusal = {FileProblem::Unreadable, errno};
    close(fd);
  }
  return file;
}

FileRefusal ReadRegularFile(const std::string& path, uint64_t maxBytes, std::string& bytes) {
  FileRefusal refusal;
  const int fd = OpenRegularFd(path, &refusal);
  if (fd < 0) return refusal;
  refusal = ReadAllFrom(fd, maxBytes, bytes);
  close(fd);
  return refusal;
}

FileRefusal ReadAllFrom(int fd, uint64_t maxBytes, std::string& bytes) {
  FileRefusal refusal;
  bytes.clear();
  // Example: with maxBytes 100000, a 70000-byte file is read as 65536 and then 4464 bytes (70000,
  // which is within the bound), and the third read returns 0 and ends the loop.
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // An interrupted read is retried rather than reported as Unreadable.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      refusal = {FileProblem::Unreadable, errno};
      break;
    }
    if (n == 0) break;
    // Checked as it is read: the file may grow while we read it.
    if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
      refusal = {FileProblem::TooLarge, 0};
      break;
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  // On any refusal nothing partial is left behind: `bytes` is empty.
  if (refusal) bytes.clear();
  return refusal;
}

FileRefusal ReadStreamToEnd(const std::string& path, uint64_t maxBytes, std::string& bytes) {
  bytes.clear();
  // Blocking: a named pipe waits for its writer, and reads wait for what it writes. An
  // unnamed pipe has its writer already (or has been written and closed): no wait.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {errno == ENOENT ? FileProblem::Missing : FileProblem::Unreadable, errno};
  FileRefusal refusal;
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    refusal = {FileProblem::Unreadable, errno};
  } else if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode)) {
    refusal = {FileProblem::NotStream, S_ISDIR(st.st_mode) ? EISDIR : 0};
  } else {
    refusal = ReadAllFrom(fd, maxBytes, bytes);
  }
  close(fd);
  return refusal;
}

}  // namespace rondix
