#include "core/input_gathering.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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

}  // namespace

bool InputGatherer::AddFile(const std::string& path, const std::string& relativeSubfolder) {
  struct stat st {};
  const bool looked = stat(path.c_str(), &st) == 0;
  return AddLookedAt(path, relativeSubfolder, looked ? &st : nullptr, errno);
}

bool InputGatherer::AddLookedAt(const std::string& path, const std::string& relativeSubfolder,
                                const struct stat* looked, int error) {
  ++found_;
  if (looked == nullptr) {
    notes_.push_back(path + ": " + std::strerror(error));
    return false;
  }
  const struct stat& st = *looked;
  if (!S_ISREG(st.st_mode)) {
    notes_.push_back(path + ": skipped: not a regular file");
    return false;
  }
  if (st.st_size == 0) {
    notes_.push_back(path + ": skipped: empty file");
    return false;
  }
  if (!files_.insert({st.st_dev, st.st_ino}).second) return false;
  return project_.inputs.emplace(path, InputEntry{relativeSubfolder}).second;
}

int32_t InputGatherer::AddFolder(std::string folder) {
  if (!folder.ends_with('/')) folder += '/';
  int32_t added = 0;
  // Walked with a stack of (folder, relative subfolder): depth is not bounded by ours.
  std::vector<std::pair<std::string, std::string>> pending{{folder, ""}};
  while (!pending.empty()) {
    auto [current, relative] = std::move(pending.back());
    pending.pop_back();
    struct stat st {};
    if (stat(current.c_str(), &st) != 0) {
      notes_.push_back(current + ": " + std::strerror(errno));
      continue;
    }
    if (!folders_.insert({st.st_dev, st.st_ino}).second) {
      notes_.push_back(current + ": skipped: folder already visited (a link loop?)");
      continue;
    }
    std::vector<std::string> names;
    int error = 0;
    if (!ListFolder(current, names, error)) {
      notes_.push_back(current + ": skipped: " + std::strerror(error));
      if (names.empty()) continue;
    }
    std::sort(names.begin(), names.end());
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
      const std::string path = current + *name;
      struct stat entry {};
      const bool looked = stat(path.c_str(), &entry) == 0;
      const int statError = errno;
      if (looked && S_ISDIR(entry.st_mode)) {
        pending.emplace_back(path + "/", relative + *name + "/");
      } else if (Accepted(path, project_.state) &&
                 AddLookedAt(path, relative, looked ? &entry : nullptr, statError)) {
        ++added;
      }
    }
  }
  return added;
}

int32_t InputGatherer::Add(const std::string& path) {
  if (IsFolder(path)) return AddFolder(path);
  if (!Accepted(path, project_.state)) {
    notes_.push_back(path + ": skipped: not a TGA file name");
    return 0;
  }
  return AddFile(path, "") ? 1 : 0;
}

}  // namespace rondix
