// Many inputs on the desktop: the files and folders that pickers, drops, the command line
// and a second start hand over. One file keeps the single-file way (Add input file: the
// field shows its path and stays editable); one folder shows its path too; several show a
// summary that cannot be edited in place: typing into it starts a new single path.
// Convert rebuilds the input list from whatever the field stands for.
#pragma once
#include <string>
#include <vector>

#include "desktop/workspace.h"

namespace rondix {

// The first path and how many more files are listed: "/pics/a.tga (+4 more)"; the path alone
// for one file.
std::string InputSummary(const Workspace& ctx, const std::string& first, size_t files);

// True while the field shows a summary of several inputs.
bool ShowsInputSummary(const Workspace& ctx);

// Takes `paths` (absolute) as the new input, in their order. Folders are always taken; files
// only when Add input file would take them, and the others are dropped silently. One file
// goes through Add input file; otherwise the field shows the folder or the summary, and when
// the output folder list shows nothing the first input's folder becomes the output folder.
// Returns how many paths were taken; with none, nothing changes.
int ChooseInputs(Workspace& ctx, const std::vector<std::string>& paths);

// Adds `paths` to the inputs there are (the summary's, or the field's one path when it names
// a file or folder), as ChooseInputs takes them together; files the user removed stay out
// unless named again. Returns how many files this added to the InputList.
int AddInputs(Workspace& ctx, const std::vector<std::string>& paths);

// Takes the files keyed `keys` out of the InputList; they stay out until named again.
void RemoveInputs(Workspace& ctx, const std::vector<std::string>& keys);

// No inputs at all: the field is empty and the InputList too.
void ClearInputs(Workspace& ctx);

// Leaves the summary (the field becomes an editable, empty path field).
void ForgetInputChoice(Workspace& ctx);

// Names in the status bar the files of `paths` that are not taken (missing, empty or not
// a file the program reads), then every one of `unreadable` (what is no local path, such as a
// web address): the first one, and how many more.
void TellRefused(Workspace& ctx, const std::vector<std::string>& paths,
                 const std::vector<std::string>& unreadable = {});

// Makes any edit of a summary in the input field start from an empty path field.
void GuardInputSummary(Workspace& ctx);

// Convert's rebuild of the InputList: the summary's inputs, or the field's one path (a file
// as Add input file takes it, or every accepted file below a folder). Sets the current
// input path to the field's trimmed text, or to the first input of a summary.
void RebuildInputList(Workspace& ctx);

}  // namespace rondix
