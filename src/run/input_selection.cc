#include "run/input_selection.h"

#include <unistd.h>

#include <cerrno>
#include <iterator>

#include "core/input_gathering.h"
#include "core/input_list_file.h"
#include "platform/file_kind.h"
#include "platform/regular_file.h"

namespace rondix {
namespace {

class InputSelection {
 public:
  InputSelection(const InputSelectionOptions& options, Project& project,
                 const InputSelectionNotes& notes)
      : options_(options), project_(project), state_(project.state), notes_(notes) {}

  SelectedInputs Select() {
    if (!options_.filesFrom.empty()) {
      selected_.problem = ReadInputList();
      if (selected_.problem != RunProblem::None) return selected_;
    }
    selected_.problem = Gather();
    if (selected_.problem == RunProblem::None) KeepShard();
    return selected_;
  }

 private:
  RunProblem ReadInputList() {
    const std::string& list = options_.filesFrom;
    listShown_ = list == "-" ? "standard input" : list;
    std::string bytes;
    const FileRefusal why = list == "-" ? ReadAllFrom(STDIN_FILENO, kMaxInputListBytes, bytes)
                                        : ReadStreamToEnd(list, kMaxInputListBytes, bytes);
    if (why) {
      notes_.note(listShown_ + ": " + FileRefusalText(why, kMaxInputListBytes));
      return RunProblem::BadInputList;
    }
    const InputListNames names = ParseInputList(bytes, options_.nullSeparated);
    for (const InputListProblem& p : names.problems) {
      notes_.note(listShown_ + ":" + std::to_string(p.line) + ": " + p.reason);
    }
    if (!names.problems.empty()) return RunProblem::BadInputList;
    for (const InputListName& n : names.names) {
      state_.commandLineInputs.push_back({.path = n.name, .named = true, .listLine = n.line});
    }
    return RunProblem::None;
  }

  RunProblem Gather() {
    InputGatherer gatherer(project_, GatherOptions{.followLinks = options_.followLinks});
    RunProblem listProblem = RunProblem::None;
    // Among several inputs an empty picture (an export that crashed) fails as a file of the
    // run, as one found in a folder does, and the others are converted; named alone it ends
    // the run as it always has.
    const bool severalInputs = state_.commandLineInputs.size() > 1;
    for (const CommandLineInput& input : state_.commandLineInputs) {
      const std::string& path = input.path;
      const bool folder = IsFolder(path);
      if (!input.named && !folder && access(path.c_str(), F_OK) != 0) {
        notes_.note(path + (errno == ENAMETOOLONG ? ": ignored: path too long for the system"
                                                  : ": ignored: no such file or folder"));
        continue;
      }
      notes_.input(path);
      if (selected_.firstInput.empty()) {
        selected_.firstInput = path;
        selected_.firstIsFolder = folder;
        state_.currentInputPath = path;
      }
      const int32_t foundBefore = gatherer.found();
      RunProblem problem = input.named && !folder ? CheckNamedInputFile(path) : RunProblem::None;
      const bool takeEmpty =
          severalInputs && problem == RunProblem::NotAnInputFile && IsEmptyNamedFile(path);
      if (takeEmpty) problem = RunProblem::None;
      if (problem == RunProblem::None) {
        gatherer.Add(path, takeEmpty);
        if (input.named && folder && !options_.emptyFolders) {
          problem = CheckNamedInputFolder(gatherer.found() - foundBefore);
        }
      }
      if (problem != RunProblem::None) {
        const std::string place =
            input.listLine > 0 ? listShown_ + ":" + std::to_string(input.listLine) + ": " : "";
        notes_.refused(place + path, problem);
        // Every bad line of a list is named before the run stops, as its empty lines are.
        if (input.listLine == 0) return problem;
        if (listProblem == RunProblem::None) listProblem = problem;
      }
    }
    if (listProblem != RunProblem::None) return listProblem;
    for (const std::string& text : gatherer.notes()) notes_.note(text);
    return RunProblem::None;
  }

  // Of the files in their run order, those at I, I + N, I + 2N, ...
  void KeepShard() {
    if (options_.shardCount <= 1) return;
    InputList& inputs = project_.inputs;
    const bool found = !inputs.empty();
    int64_t position = 0;
    for (auto it = inputs.begin(); it != inputs.end(); ++position) {
      it = position % options_.shardCount == options_.shardIndex ? std::next(it) : inputs.erase(it);
    }
    // A small tree leaves some shares without a file: those have done their part.
    selected_.emptyShare = found && inputs.empty();
  }

  const InputSelectionOptions& options_;
  Project& project_;
  ProjectState& state_;
  const InputSelectionNotes& notes_;
  std::string listShown_;  // the list as its lines' notes name it
  SelectedInputs selected_;
};

}  // namespace

SelectedInputs SelectInputs(const InputSelectionOptions& options, Project& project,
                            const InputSelectionNotes& notes) {
  return InputSelection(options, project, notes).Select();
}

}  // namespace rondix
