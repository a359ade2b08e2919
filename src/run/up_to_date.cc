#include "run/up_to_date.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_time.h"
#include "platform/stale_temporaries.h"

namespace rondix {
namespace {

// `path` as its folder (ending with "/", empty for the working folder) and its name.
void Split(const std::string& path, std::string& folder, std::string& name) {
  const size_t slash = path.rfind('/');
  folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file's status, through `folder` when it is open and by the whole path otherwise.
bool Look(int folder, const std::string& name, const std::string& path, struct stat& st) {
  return folder >= 0 ? fstatat(folder, name.c_str(), &st, 0) == 0 : stat(path.c_str(), &st) == 0;
}

}  // namespace

int UpToDateCheck::Folder::Open(const std::string& path, bool& opened) {
  opened = false;
  if (fd_ >= 0 && path == path_) return fd_;
  Close();
  // Only searched, never read: a folder we may not list is looked into all the same.
  fd_ = open(path.empty() ? "." : path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd_ >= 0) {
    path_ = path;
    opened = true;
  }
  return fd_;
}

void UpToDateCheck::Folder::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  path_.clear();
}

bool UpToDateCheck::operator()(const std::string& input,
                               const std::optional<timespec>& inputModified,
                               const std::string& output) {
  std::string folder, name;
  Split(output, folder, name);
  if (name.empty()) return false;
  bool opened = false;
  const int outFd = output_.Open(folder, opened);
  if (opened && sweep_) {
    const std::string key = folder.size() > 1 ? folder.substr(0, folder.size() - 1)
                            : folder.empty()  ? std::string(".")
                                              : folder;
    RemoveStaleTemporariesOnce(outFd, key);
  }
  struct stat out {};
  if (!Look(outFd, name, output, out) || !S_ISREG(out.st_mode)) return false;
  if (inputModified) return NotOlderThan(out.st_mtim, *inputModified);
  Split(input, folder, name);
  struct stat in {};
  return !name.empty() && Look(input_.Open(folder, opened), name, input, in) &&
         NotOlderThan(out.st_mtim, in.st_mtim);
}

}  // namespace rondix
