// Gathering many inputs into one InputList: files, and folders with every accepted file
// below them. Unlike Add input file, nothing already in the list is dropped.
//
// Every input is first resolved to one canonical full path (its folders resolved, a file's
// own name kept, so a link to a file stays a file of its own): the same file or folder named
// twice, or a folder and its subfolder, gives each file once, with the subfolder it has
// below the outermost named folder that holds it. Files reached by distinct paths (hard
// links, links to files) are each an input at their own path. Within one folder walk,
// folders are told apart by device and inode, so a link that loops back ends there, and a
// folder reached again by another path (an alias) is walked once. An empty file found in a
// walk is an input (the run fails it); one named is left out.
// Anything skipped is reported as a note ("PATH: reason") for the caller to show; nothing
// here prints. Walks never enter the kernel's pseudo file systems (proc, sys, dev): they hold
// no pictures, and /proc/PID/root leads back to the whole file system.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/project.h"

namespace rondix {

// A folder a gathering looked into: a folder walked, or the folder of a file named alone.
// What a watch of the inputs watches.
struct GatheredFolder {
  std::string key;       // canonical, ending with "/"
  std::string shown;     // as spelled, ending with "/"; empty for the working folder
  std::string relative;  // the subfolder its files get, as in InputEntry
  std::string onlyName;  // a file named alone: its name; empty for a whole folder
};

struct GatherOptions {
  // Like find: a link to a folder met in a walk is entered only when asked for; a folder
  // named as an input is always entered. Links to files are inputs either way.
  bool followLinks = false;
  // Told of each folder right before it is listed (a watch begun then misses nothing).
  std::function<void(const GatheredFolder&)> onFolder;
};

class InputGatherer {
 public:
  explicit InputGatherer(Project& project, GatherOptions options = {})
      : project_(project), options_(options) {}

  // A file becomes an entry when Add input file would take it; a folder adds every such
  // file below it, each with its folder relative to `path` ("sub/deeper/"). Returns the
  // number of new entries. `takeEmptyFile`: a named empty file becomes an entry too, one
  // that fails in the run, as an empty file found in a walk does.
  int32_t Add(const std::string& path, bool takeEmptyFile = false);

  // Files with an accepted extension met so far, whether added, repeated or skipped: a
  // folder that adds nothing new still finds the files it holds.
  int32_t found() const { return found_; }

  // Walks the folder `key` (canonical) as one met in a walk at `shown` with `relative`.
  int32_t AddWalkedFolder(const std::string& key, const std::string& shown,
                          const std::string& relative);

  // Why things were left out, in the order they were met.
  const std::vector<std::string>& notes() const { return notes_; }

 private:
  using FileId = std::pair<dev_t, ino_t>;

  // `key` is the canonical path, `shown` the spelled one.
  bool AddFile(const std::string& key, const std::string& shown, bool takeEmptyFile);
  // The same for a file already looked at: `st` is its stat, or null when stat failed with
  // `error`. `takeEmptyFile`: an empty file is an entry (met in a walk, or named among others).
  bool AddLookedAt(const std::string& key, const std::string& shown,
                   const std::string& relativeSubfolder, const struct stat* st, int error,
                   bool takeEmptyFile);
  int32_t AddFolder(const std::string& canonical, std::string shown,
                    const std::string& relative = {});

  Project& project_;
  GatherOptions options_;
  std::vector<std::string> notes_;
  int32_t found_ = 0;
};

}  // namespace rondix
