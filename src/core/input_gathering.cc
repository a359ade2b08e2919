#include "core/input_gathering.h"

#include "platform/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

namespace rondix {
namespace {

bool Accepted(const std::string& path, const ProjectState& state) {
  const auto& accepted = state.acceptedExtensions;
  return std::find(accepted.begin(), accepted.end(), FileExtension(path)) != accepted.end();
}

// The names in a folder, without "." and "..". False when it cannot be read.
bool ListFolder(const std::string& folder, std::vector<std::string>& names, int& error) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    error = errno;
    return false;
  }
  errno = 0;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  error = errno;
  closedir(dir);
  return error == 0;
}

// Folders of the kernel's own file systems: nothing to convert there, and endless to walk.
bool PseudoFileSystem(const std::string& canonical) {
  if (canonical == "/dev/" || canonical.starts_with("/dev/")) return true;
  struct statfs fs {};
  if (statfs(canonical.c_str(), &fs) != 0) return false;
  constexpr unsigned long kPseudo[] = {0x9fa0 /* proc */,           0x62656572 /* sysfs */,
                                       0x1cd1 /* devpts */,         0x27e0eb /* cgroup */,
                                       0x63677270 /* cgroup2 */,    0x64626720 /* debugfs */,
                                       0x73636673 /* securityfs */, 0x74726163 /* tracefs */};
  const auto type = static_cast<unsigned long>(fs.f_type);
  return std::find(std::begin(kPseudo), std::end(kPseudo), type) != std::end(kPseudo);
}

}  // namespace

bool InputGatherer::AddFile(const std::string& key, const std::string& shown, bool takeEmptyFile) {
  struct stat st {};
  const bool looked = stat(key.c_str(), &st) == 0;
  return AddLookedAt(key, shown, "", looked ? &st : nullptr, errno, takeEmptyFile);
}

bool InputGatherer::AddLookedAt(const std::string& key, const std::string& shown,
                                const std::string& relativeSubfolder, const struct stat* looked,
                                int error, bool takeEmptyFile) {
  ++found_;
  if (looked == nullptr) {
    notes_.push_back(shown + ": " + std::strerror(error));
    return false;
  }
  const struct stat& st = *looked;
  if (!S_ISREG(st.st_mode)) {
    notes_.push_back(shown + ": skipped: not a regular file");
    return false;
  }
  // A named empty file is refused here unless the caller takes it; one found in a walk is an
  // input that fails in the run, counted and recorded like any other failure.
  if (st.st_size == 0 && !takeEmptyFile) {
    notes_.push_back(shown + ": skipped: empty file");
    return false;
  }
  InputEntry entry{relativeSubfolder, shown == key ? std::string() : shown, st.st_mtim};
  auto [at, added] = project_.inputs.emplace(key, entry);
  // Met again from a folder further out: that folder's subfolder and spelling win.
  if (!added && relativeSubfolder.size() > at->second.relativeSubfolder.size()) {
    at->second = std::move(entry);
  }
  return added;
}

int32_t InputGatherer::AddFolder(const std::string& canonical, std::string shown,
                                 const std::string& relative) {
  if (!shown.ends_with('/')) shown += '/';
  int32_t added = 0;
  // Loops are a matter of one walk: a folder named again, or inside another named one, is
  // walked again and finds its files once more. Each folder walked, with the path it was
  // walked at.
  std::map<FileId, std::string> folders;
  // The folders above one in the walk, to tell a link that leads back up (a loop) from one
  // that leads to a folder walked elsewhere (an alias).
  struct Above {
    FileId id;
    std::shared_ptr<const Above> parent;
  };
  struct Pending {
    std::string key, shown, relative;
    std::shared_ptr<const Above> above;
  };
  const auto leadsBackUp = [](const Above* above, FileId id) {
    for (; above != nullptr; above = above->parent.get()) {
      if (above->id == id) return true;
    }
    return false;
  };
  // Walked with a stack: depth is not bounded by ours.
  std::vector<Pending> pending{{canonical, shown, relative, nullptr}};
  while (!pending.empty()) {
    Pending current = std::move(pending.back());
    pending.pop_back();
    struct stat st {};
    if (stat(current.key.c_str(), &st) != 0) {
      notes_.push_back(current.shown + ": " + std::strerror(errno));
      continue;
    }
    const FileId id{st.st_dev, st.st_ino};
    if (const auto [walked, first] = folders.emplace(id, current.shown); !first) {
      notes_.push_back(current.shown + ": skipped: " +
                       (leadsBackUp(current.above.get(), id)
                            ? "a link loop, back to " + walked->second
                            : "the same folder as " + walked->second + ", walked there"));
      continue;
    }
    const auto here = std::make_shared<const Above>(Above{id, current.above});
    if (PseudoFileSystem(current.key)) {
      notes_.push_back(current.shown + ": skipped: a system folder, not pictures");
      continue;
    }
    if (options_.onFolder) options_.onFolder({current.key, current.shown, current.relative, {}});
    std::vector<std::string> names;
    int error = 0;
    if (!ListFolder(current.key, names, error)) {
      notes_.push_back(current.shown + ": skipped: " + std::strerror(error));
      if (names.empty()) continue;
    }
    std::sort(names.begin(), names.end());
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
      const std::string key = current.key + *name;
      const std::string path = current.shown + *name;
      struct stat entry {};
      const bool looked = stat(key.c_str(), &entry) == 0;
      const int statError = errno;
      if (!looked && statError == ENAMETOOLONG) {
        notes_.push_back(path + ": skipped: path too long");
      } else if (looked && S_ISDIR(entry.st_mode)) {
        struct stat self {};
        if (!options_.followLinks && lstat(key.c_str(), &self) == 0 && S_ISLNK(self.st_mode)) {
          notes_.push_back(path + ": skipped: link to a folder (--follow-links enters it)");
        } else {
          pending.push_back({key + "/", path + "/", current.relative + *name + "/", here});
        }
      } else if (Accepted(key, project_.state) &&
                 AddLookedAt(key, path, current.relative, looked ? &entry : nullptr, statError,
                             /*takeEmptyFile=*/true)) {
        ++added;
      }
    }
  }
  return added;
}

int32_t InputGatherer::Add(const std::string& path, bool takeEmptyFile) {
  int error = 0;
  if (IsFolder(path)) {
    const std::optional<std::string> canonical = CanonicalFolder(path, error);
    if (!canonical) {
      notes_.push_back(path + ": " + std::strerror(error));
      return 0;
    }
    return AddFolder(*canonical, path);
  }
  if (!Accepted(path, project_.state)) {
    notes_.push_back(path + ": skipped: not a TGA file name");
    return 0;
  }
  const std::optional<std::string> canonical = CanonicalFile(path, error);
  if (!canonical) {
    ++found_;
    notes_.push_back(path + ": " + std::strerror(error));
    return 0;
  }
  const size_t keySlash = canonical->rfind('/');
  const size_t shownSlash = path.rfind('/');
  if (options_.onFolder) {
    options_.onFolder(
        {canonical->substr(0, keySlash + 1),
         shownSlash == std::string::npos ? std::string() : path.substr(0, shownSlash + 1), "",
         canonical->substr(keySlash + 1)});
  }
  return AddFile(*canonical, path, takeEmptyFile) ? 1 : 0;
}

int32_t InputGatherer::AddWalkedFolder(const std::string& key, const std::string& shown,
                                       const std::string& relative) {
  return AddFolder(key, shown, relative);
}

}  // namespace rondix
