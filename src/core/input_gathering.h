// Gathering many inputs into one InputList: files, and folders with every accepted file
// below them. Unlike Add input file, nothing already in the list is dropped.
//
// Each file is taken once, however it was reached (twice on the command line, through a
// folder and by name, through a link): files are told apart by device and inode. Folders
// are walked once each, so a symbolic link that loops back ends there. Anything skipped
// is reported as a note ("PATH: reason") for the caller to show; nothing here prints.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/project.h"

namespace rondix {

class InputGatherer {
 public:
  explicit InputGatherer(Project& project) : project_(project) {}

  // A file becomes an entry when Add input file would take it; a folder adds every such
  // file below it, each with its folder relative to `path` ("sub/deeper/"). Returns the
  // number of new entries.
  int32_t Add(const std::string& path);

  // Files with an accepted extension met so far, whether added, repeated or skipped.
  int32_t found() const { return found_; }

  // Why things were left out, in the order they were met.
  const std::vector<std::string>& notes() const { return notes_; }

 private:
  using FileId = std::pair<dev_t, ino_t>;

  bool AddFile(const std::string& path, const std::string& relativeSubfolder);
  // The same for a file already looked at: `st` is its stat, or null when stat failed with
  // `error`.
  bool AddLookedAt(const std::string& path, const std::string& relativeSubfolder,
                   const struct stat* st, int error);
  int32_t AddFolder(std::string folder);

  Project& project_;
  std::set<FileId> files_;
  std::set<FileId> folders_;
  std::vector<std::string> notes_;
  int32_t found_ = 0;
};

}  // namespace rondix
