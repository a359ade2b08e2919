/*
 * Resets the project record and decides which path may become the single input file. ResetProject
 * builds a fresh ProjectState, carrying over only the mode marker and the search pair, and empties
 * the input list. AddInputFile checks a path against the accepted extensions that the reset
 * loaded, using stat and FileExtension, before making it the only entry.
 */
#include "core/project.h"

#include <sys/stat.h>

#include <algorithm>
#include <random>

#include "core/formats.h"
#include "core/text.h"
#include "platform/paths.h"

namespace rondix {

int32_t RandomProjectValue() {
  // One engine per thread, seeded once from random_device, so calls from different threads share
  // no engine state.
  static thread_local std::mt19937 engine{std::random_device{}()};
  return std::uniform_int_distribution<int32_t>(1, 99999)(engine);
}

void ResetProject(Project& project) {
  ProjectState& s = project.state;
  // Every field not set below keeps its ProjectState default, for example fileCounter 1,
  // consoleRun 0 and an empty output folder.
  ProjectState fresh;
  fresh.programFolder = ProgramFolder();
  fresh.randomValue = RandomProjectValue();
  fresh.acceptedExtensions = AcceptedExtensions();
  // These three are moved out of the old state before it is overwritten as a whole; without this
  // they would return to empty like the rest.
  fresh.modeMarker = std::move(s.modeMarker);
  fresh.searchFrom = std::move(s.searchFrom);
  fresh.searchTo = std::move(s.searchTo);
  s = std::move(fresh);
  project.inputs.clear();
}

// Only the last path component is searched for a dot. So "/a.b/noext" gives "", "/img/.tga" gives
// "tga", "name." gives "", and "x.tar.gz" gives just "gz".
std::string FileExtension(const std::string& path) {
  auto slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  auto dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  return AsciiLower(name.substr(dot + 1));
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  // The empty path is refused before stat is called. stat follows symbolic links, so a link to a
  // folder counts as a folder.
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsNonEmptyFile(const std::string& path) {
  struct stat st {};
  // S_ISREG refuses folders even when they are named like "dir.tga", and the size check refuses
  // zero-byte files.
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

bool IsAcceptedInputFile(const std::string& path, const ProjectState& state) {
  if (!IsNonEmptyFile(path)) return false;
  const auto& accepted = state.acceptedExtensions;
  return std::find(accepted.begin(), accepted.end(), FileExtension(path)) != accepted.end();
}

bool AddInputFile(Project& project, const std::string& path) {
  if (!IsAcceptedInputFile(path, project.state)) return false;
  // The list is cleared only after the check passes, so a refused path leaves the previous entry
  // in place. The key is the path exactly as given, with an empty InputEntry and no subfolder,
  // shown path or time.
  project.inputs.clear();
  project.inputs.emplace(path, InputEntry{});
  return true;
}

}  // namespace rondix
