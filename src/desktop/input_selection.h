// Choosing what a run works on: the input file and folder pickers, adding an input file
// as the desktop shows it, and the output folder picker.
#pragma once
#include <QStringList>

#include <string>
#include <vector>

#include "desktop/workspace.h"
#include "storage/string_table.h"

namespace rondix {

struct FileFilter {
  std::string label;
  std::vector<std::string> patterns;  // "*.tga", ...
};

// All Supported Files (every accepted extension in order), one entry per description of the
// accepted extensions (later extensions first), then All Files.
std::vector<FileFilter> InputFileFilters(const StringTable& strings);

// The filters as the toolkit's dialog reads them: "label (p1 p2)". "All Files" matches every
// file name, dotted or not.
QStringList ToolkitFilters(const std::vector<FileFilter>& filters);

// The folder part of a path, up to and including its last "/"; empty when it has none.
std::string FolderPart(const std::string& path);

// The input file picker, for one file or several: one chosen file goes to Add input file,
// several become the input together (see input_choice.h); refused files are named in the status
// bar.
void SelectInputFile(Workspace& ctx);

// The input folder picker: the chosen folder, with every accepted file below it, becomes
// the input.
void SelectInputFolder(Workspace& ctx);

// When the output folder list shows nothing, `folder` becomes the output folder (first among
// the recent ones, selected in the list).
void OfferOutputFolder(Workspace& ctx, const std::string& folder);

// Add input file on the desktop: when the file is taken, the input field shows it and the
// file's folder is offered as the output folder. Returns whether it was taken.
bool AddInputFileShown(Workspace& ctx, const std::string& path);

// Rebuild output folder list with the current output folder and the "FavFolder" icon.
void RebuildOutputFolderList(Workspace& ctx);

// The output folder picker: an existing folder chosen becomes the current output folder and
// the first recent folder, selected in the list.
void SelectOutputFolder(Workspace& ctx);

}  // namespace rondix
