/*
 * Builds the paths of the program's theme archives, modules and manual from the program's folder,
 * and picks the first candidate that exists. PrefixFolder gives the folder above the program's
 * folder. Each candidate list puts the place beside the program first and the prefix place second,
 * and FirstExistingFolder and FirstExistingFile check them in that order with stat.
 */
#include "platform/install_layout.h"

#include <sys/stat.h>

#include <string_view>

namespace rondix {
namespace {

// Every constant ends with '/' or is a file name, and the program folder is expected to end with
// '/', so joining needs no separator.
constexpr std::string_view kDataFolder = "share/rondix/";
// A folder below lib/rondix/ rather than lib/rondix/ itself: packaging tools take shared
// objects directly below a lib/ subfolder for public libraries and make the package run ldconfig.
constexpr std::string_view kModuleFolder = "lib/rondix/modules/";
constexpr std::string_view kDocFolder = "share/doc/rondix/";
constexpr std::string_view kThemeSubfolder = "gfx/";
constexpr std::string_view kManualName = "manual.html";
constexpr std::string_view kBuildDocSubfolder = "doc/";

// stat follows links, so a link to a folder counts as a folder.
bool IsKind(const std::string& path, mode_t kind) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == kind;
}

}  // namespace

std::string PrefixFolder(const std::string& programFolder) {
  std::string folder = programFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const size_t slash = folder.rfind('/');
  // For example "bin" gives "../".
  if (slash == std::string::npos) return "../";  // a bare relative folder name
  return folder.substr(0, slash + 1);
}

std::vector<std::string> ThemeFolderCandidates(const std::string& programFolder) {
  return {programFolder + std::string(kThemeSubfolder),
          PrefixFolder(programFolder) + std::string(kDataFolder) + std::string(kThemeSubfolder)};
}

std::string ModuleFolder(const std::string& programFolder) {
  return PrefixFolder(programFolder) + std::string(kModuleFolder);
}

std::vector<std::string> ManualCandidates(const std::string& programFolder) {
  return {programFolder + std::string(kBuildDocSubfolder) + std::string(kManualName),
          PrefixFolder(programFolder) + std::string(kDocFolder) + std::string(kManualName)};
}

std::string FirstExistingFolder(const std::vector<std::string>& candidates) {
  for (const std::string& path : candidates) {
    if (IsKind(path, S_IFDIR)) return path;
  }
  // When nothing exists the first candidate is still returned, so callers get the place beside the
  // program rather than an empty path.
  return candidates.empty() ? std::string() : candidates.front();
}

std::string FirstExistingFile(const std::vector<std::string>& candidates) {
  for (const std::string& path : candidates) {
    if (IsKind(path, S_IFREG)) return path;
  }
  // Unlike FirstExistingFolder, there is no fallback here: empty means no manual.
  return {};
}

}  // namespace rondix
