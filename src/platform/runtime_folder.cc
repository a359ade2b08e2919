/*
 * Picks a per-user runtime folder: an absolute $XDG_RUNTIME_DIR as it is given, else a folder made
 * under /tmp. That folder is accepted only when lstat shows a real folder owned by the user with
 * no group or other permissions.
 */
#include "platform/runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace rondix {

std::optional<std::string> PrivateTmpFolder(const std::string& tmp, uid_t uid) {
  std::string folder = tmp;
  if (!folder.ends_with('/')) folder += '/';
  folder += "rondix-" + std::to_string(uid);
  // EEXIST is accepted because the lstat checks below decide whether the entry already there may
  // be used.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
  // lstat: a link planted under our name is refused, not followed.
  struct stat st {};
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid ||
      (st.st_mode & 077) != 0) {
    return std::nullopt;
  }
  return folder + "/";
}

std::optional<std::string> RuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // A relative or empty value is ignored and falls through to the /tmp folder.
  if (runtime != nullptr && runtime[0] == '/') {
    std::string folder = runtime;
    if (!folder.ends_with('/')) folder += '/';
    return folder;
  }
  return PrivateTmpFolder("/tmp", getuid());
}

}  // namespace rondix
