// The record of the current project and run (ProjectState) and the files of the next run
// (InputList: one entry per input file, from Add input file or the input gathering).
#pragma once
#include <time.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rondix {

struct InputEntry {
  std::string relativeSubfolder;  // below the folder given as input, ending with "/"; else empty
  // The path as the user spelled it (the named folder and the names below it), for the
  // lines shown and names made; empty when it is the key itself.
  std::string shownPath;
  // The file's last modification when the gathering looked at it; none when nothing did.
  std::optional<timespec> modified;

  // The path to show for the entry kept under `key`.
  const std::string& ShownPath(const std::string& key) const {
    return shownPath.empty() ? key : shownPath;
  }
};

// A path from the command line: after "-i" (named), or a plain parameter; or a name from the
// --files-from list (named, with its line there, so a bad one can be found).
struct CommandLineInput {
  std::string path;
  bool named = false;
  int64_t listLine = 0;  // 0: not from the list
};

// Keyed by full path, so each path occurs once; gathered inputs are keyed by their canonical
// path (folders resolved, the file's own name kept), so every spelling of a file meets here.
using InputList = std::map<std::string, InputEntry>;

struct ProjectState {
  std::string programFolder;  // ends with "/"
  std::string currentInputPath;
  std::vector<CommandLineInput> commandLineInputs;  // in command-line order
  std::string currentOutputFolder;
  int32_t randomValue = 1;  // 1..99999
  int32_t fileCounter = 1;
  std::string inputFormat;
  std::string outputExtension;   // the chosen output format; the run plan encodes it
  int32_t uiRefreshRequest = 0;  // 1 theme changed, 2 icon size changed
  int32_t consoleRun = 0;
  int32_t preferencesStartPage = 0;
  std::vector<std::string> acceptedExtensions;

  // Kept across a reset.
  std::string modeMarker;  // "T" in screenshot mode, "DEBUG" in console debug mode
  std::string searchFrom;
  std::string searchTo;
};

struct Project {
  ProjectState state;
  InputList inputs;
};

// A random integer from 1 to 99999, both included.
int32_t RandomProjectValue();

void ResetProject(Project& project);

// True for an existing folder.
bool IsFolder(const std::string& path);

// True for an existing regular file with at least one byte.
bool IsNonEmptyFile(const std::string& path);

// True when `path` could become the InputList entry: a non-empty file whose extension,
// lower-cased, is one of the accepted ones.
bool IsAcceptedInputFile(const std::string& path, const ProjectState& state);

// True if `path` became the only entry of the InputList: an existing regular file, not
// empty, with an accepted extension (compared in lower case). What the desktop shows of it
// is the caller's business.
bool AddInputFile(Project& project, const std::string& path);

// Lower-cased text after the last "." of the file name; empty when there is none.
std::string FileExtension(const std::string& path);

}  // namespace rondix
