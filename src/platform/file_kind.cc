/*
 * Turns a stat mode into words and builds the reasons given when a path cannot serve as a folder
 * or could not be written. NotAFolderReason strips trailing slashes before calling stat, so a
 * regular file reports its own kind instead of ENOTDIR. WriteFailureReason looks at the path only
 * for the errno values a non-regular target gives.
 */
#include "platform/file_kind.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace rondix {

std::string FileKindText(mode_t mode) {
  switch (mode & S_IFMT) {
    case S_IFREG: return "a regular file";
    case S_IFDIR: return "a folder";
    case S_IFCHR: return "a character device";
    case S_IFBLK: return "a block device";
    case S_IFIFO: return "a named pipe";
    case S_IFSOCK: return "a socket";
    case S_IFLNK: return "a link";
  }
  // Reached when the type bits of the mode match none of the cases above.
  return "not a file";
}

std::string NotAFolderReason(const std::string& path) {
  // "x/" of a file only says ENOTDIR; without the slash the file says what it is.
  std::string plain = path;
  while (plain.size() > 1 && plain.ends_with('/')) plain.pop_back();
  struct stat st {};
  if (stat(plain.c_str(), &st) != 0) return std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return {};
  return "not a folder but " + FileKindText(st.st_mode);
}

std::string WriteFailureReason(const std::string& path, int error) {
  struct stat st {};
  if ((error == EINVAL || error == EISDIR) && stat(path.c_str(), &st) == 0 &&
      !S_ISREG(st.st_mode)) {
    return "not a regular file but " + FileKindText(st.st_mode);
  }
  // An error of 0 gives the text for EIO, so a failure is never worded as success.
  return std::strerror(error != 0 ? error : EIO);
}

}  // namespace rondix
