/*
 * Drives the desktop's pickers for input files, an input folder and the output folder through the
 * dialog functions in ctx.dialogs, and builds the file-type filters those pickers show. Picked
 * inputs go to AddInputs or ChooseInputs depending on ctx.addToInputs. The output folder combo
 * box, when the form has one, is read to tell whether an output folder is already shown. After
 * each change to currentOutputFolder it is rebuilt from the recent folders in ctx.settings. An
 * input file's folder becomes the output folder only while the combo shows no text.
 */
#include "desktop/input_selection.h"

#include <sys/stat.h>

#include <algorithm>

#include <QComboBox>
#include <QLineEdit>

#include "core/formats.h"
#include "core/project.h"
#include "desktop/input_choice.h"
#include "desktop/recent_folders.h"

namespace rondix {
namespace {

// Linear search of the extension table; an extension not in it gets the empty description, so all
// such extensions share one filter with an empty label.
std::string DescriptionOf(const std::string& extension) {
  for (const InputExtension& row : InputExtensionTable()) {
    if (row.extension == extension) return std::string(row.description);
  }
  return {};
}

// Empty both when the form has no output folder list and when the list shows nothing.
QString OutputFolderListText(const Workspace& ctx) {
  return ctx.form.outputFolders != nullptr ? ctx.form.outputFolders->currentText() : QString();
}

}  // namespace

std::vector<FileFilter> InputFileFilters(const StringTable& strings) {
  const std::vector<std::string> accepted = AcceptedExtensions();
  std::vector<FileFilter> filters;
  // Patterns follow the order of AcceptedExtensions.
  FileFilter all{std::string(strings.GetText("Dialog", "All Supported Files")), {}};
  for (const std::string& extension : accepted) all.patterns.push_back("*." + extension);
  filters.push_back(std::move(all));

  std::vector<FileFilter> byDescription;
  // Groups extensions by description: with tga then targa both described as Truevision Targa, the
  // group starts as *.tga and targa goes in front, giving *.targa *.tga.
  for (const std::string& extension : accepted) {
    std::string description = DescriptionOf(extension);
    auto found = std::find_if(byDescription.begin(), byDescription.end(),
                              [&](const FileFilter& f) { return f.label == description; });
    if (found == byDescription.end()) {
      byDescription.push_back({description, {"*." + extension}});
    } else {
      found->patterns.insert(found->patterns.begin(), "*." + extension);
    }
  }
  filters.insert(filters.end(), byDescription.begin(), byDescription.end());

  // The label already carries its pattern for dialogs that show labels as they are; ToolkitFilters
  // strips it again.
  filters.push_back({std::string(strings.GetText("Dialog", "All Files")) + " (*.*)", {"*.*"}});
  return filters;
}

QStringList ToolkitFilters(const std::vector<FileFilter>& filters) {
  QStringList result;
  for (const FileFilter& filter : filters) {
    QStringList patterns;
    for (const std::string& pattern : filter.patterns) {
      // "*.*" means every file on the desktop this comes from, names without a dot too.
      patterns << (pattern == "*.*" ? QStringLiteral("*") : QStr(pattern));
    }
    QString label = QStr(filter.label);
    // The toolkit reads the patterns from the last brackets, so a label that shows its own
    // pattern loses it in favour of the real one.
    if (label.endsWith(QStringLiteral(" (*.*)"))) label.chop(6);
    result << label + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return result;
}

std::string FolderPart(const std::string& path) {
  // "/in/a.tga" gives "/in/", "/in/" keeps itself, and "a.tga" gives "".
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void SelectInputFile(Workspace& ctx) {
  // With no picker installed the call does nothing; otherwise the picker starts at the current
  // input path.
  if (!ctx.dialogs.openFiles) return;
  const QStringList chosen = ctx.dialogs.openFiles(
      ctx.form.window, QStr(Text(ctx, "Dialog", "Select Input Files")),
      QStr(ctx.project.state.currentInputPath), ToolkitFilters(InputFileFilters(ctx.strings)));
  // Files only: a folder is chosen with the folder picker.
  std::vector<std::string> files;
  // Folders are dropped here without a word, so TellRefused never names them.
  for (const QString& path : chosen) {
    if (!IsFolder(Utf8(path))) files.push_back(Utf8(path));
  }
  // A cancelled dialog gives an empty list, which still passes through here; the tests show it
  // leaves the inputs and the status bar unchanged.
  if (ctx.addToInputs) {
    AddInputs(ctx, files);
  } else {
    ChooseInputs(ctx, files);
  }
  TellRefused(ctx, files);
}

void SelectInputFolder(Workspace& ctx) {
  if (!ctx.dialogs.chooseFolder) return;
  const std::string& current = ctx.project.state.currentInputPath;
  // A current input that is a file starts the picker in that file's folder.
  const std::string start = IsFolder(current) ? current : FolderPart(current);
  const QString chosen = ctx.dialogs.chooseFolder(
      ctx.form.window, QStr(Text(ctx, "Desktop", "Select Input Folder")), QStr(start));
  // An empty result means the dialog was cancelled.
  if (chosen.isEmpty()) return;
  if (ctx.addToInputs) {
    AddInputs(ctx, {Utf8(chosen)});
  } else {
    ChooseInputs(ctx, {Utf8(chosen)});
  }
}

void RebuildOutputFolderList(Workspace& ctx) {
  // Without a combo there is nothing to rebuild; the other overload gets the combo, the recent
  // folders and the folder to select.
  if (ctx.form.outputFolders == nullptr) return;
  RebuildOutputFolderList(*ctx.form.outputFolders, ctx.settings,
                          ctx.project.state.currentOutputFolder, ctx.form.folderIcon);
}

void OfferOutputFolder(Workspace& ctx, const std::string& folder) {
  // Only a list showing no text takes the offer, so the first file added sets the output folder
  // and later files leave it.
  if (!OutputFolderListText(ctx).isEmpty()) return;
  AddRecentOutputFolder(ctx.settings, folder);
  ctx.project.state.currentOutputFolder = folder;
  RebuildOutputFolderList(ctx);
}

bool AddInputFileShown(Workspace& ctx, const std::string& path) {
  // A refused file changes neither the field nor the output folder.
  if (!AddInputFile(ctx.project, path)) return false;
  if (ctx.form.inputField != nullptr) ctx.form.inputField->setText(QStr(path));
  OfferOutputFolder(ctx, FolderPart(path));
  return true;
}

void SelectOutputFolder(Workspace& ctx) {
  if (!ctx.dialogs.chooseFolder) return;
  const QString listText = OutputFolderListText(ctx);
  // Starts from the folder part of what the list shows, so text ending in "/" starts at that
  // folder itself; with an empty list it starts at the stored output folder.
  const std::string start =
      !listText.isEmpty() ? FolderPart(Utf8(listText)) : ctx.project.state.currentOutputFolder;
  std::string chosen = Utf8(ctx.dialogs.chooseFolder(
      ctx.form.window, QStr(Text(ctx, "Dialog", "Select Output Folder")), QStr(start)));
  // A cancelled dialog or a name that is not an existing folder changes nothing, as the tests
  // check.
  if (IsFolder(chosen)) {
    // Stored the way Convert stores a folder, so the two never make twin entries.
    if (!chosen.ends_with('/')) chosen += '/';
    // Recorded among the recent folders before the rebuild, so the rebuilt list holds it and
    // selects it.
    AddRecentOutputFolder(ctx.settings, chosen);
    ctx.project.state.currentOutputFolder = chosen;
    RebuildOutputFolderList(ctx);
  }
}

}  // namespace rondix
