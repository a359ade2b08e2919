// The files of a run, chosen from what the command line names: the paths after -i, then the
// names of a --files-from list, each checked and gathered (folders walked), then the share
// --shard keeps, in the run's order. Every path after -i must name something; plain words
// count when they do. Everything is gathered here, so a folder without a TGA file fails as a
// missing file does.
//
// Nothing is printed here: what the front end says (each input taken, the notes for standard
// error, the reason an input is refused) is handed to `InputSelectionNotes` as it happens.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "core/project.h"
#include "run/run_checks.h"

namespace rondix {

struct InputSelectionOptions {
  std::string filesFrom;       // a list of names, "-" for standard input; empty: none
  bool nullSeparated = false;  // the list's names end with a zero byte
  bool followLinks = false;    // folder walks enter links to folders
  int32_t shardIndex = 0;      // keep the files at shardIndex, + shardCount, ...
  int32_t shardCount = 0;      // 0 or 1: every file
  bool emptyFolders = false;   // a named folder without a TGA file is taken (a watch waits)
};

struct InputSelectionNotes {
  std::function<void(const std::string& path)> input;  // an input taken, in order
  std::function<void(const std::string& text)> note;   // a line for standard error
  // An input refused: `where` is its path, after "LIST:LINE: " when the list named it.
  std::function<void(const std::string& where, RunProblem problem)> refused;
};

struct SelectedInputs {
  RunProblem problem = RunProblem::None;  // the first refusal; the run stops
  std::string firstInput;                 // the first input taken, and whether it is a folder
  bool firstIsFolder = false;
  bool emptyShare = false;  // --shard left this run no file of the ones found
};

// Adds the list's names to project.state.commandLineInputs (each must exist, as after -i) and
// the files chosen to project.inputs; sets project.state.currentInputPath to the first input.
// A list that cannot be read, or any line that names nothing, stops the run; every bad line of
// a list is named before it stops. A list may be a pipe or a device (/dev/stdin,
// <(find ...)): it is read to its end.
SelectedInputs SelectInputs(const InputSelectionOptions& options, Project& project,
                            const InputSelectionNotes& notes);

}  // namespace rondix
