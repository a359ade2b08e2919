// What the Convert command and the input and output selection work on: the process-wide
// records, the texts, the dialogs, and the controls of the main window they read and fill.
// The main window hands these over, so this layer never depends on the window itself.
#pragma once
#include <QIcon>
#include <QString>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/project.h"
#include "core/settings.h"
#include "desktop/dialogs.h"
#include "platform/clock.h"
#include "storage/string_table.h"

namespace rondix {
struct RunContext;
}

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace rondix {

class InputListModel;

struct MainForm {
  QWidget* window = nullptr;  // parent of boxes and of the progress window
  QLineEdit* inputField = nullptr;
  QComboBox* outputFolders = nullptr;   // drop-down list of the recent output folders
  QComboBox* outputFormats = nullptr;   // item data: position in OutputFormatList()
  QLabel* statusField = nullptr;        // the status bar's one field
  QIcon folderIcon;                     // "FavFolder" of the menu icons, kept current by the window
  InputListModel* inputList = nullptr;  // the window's list of input files; may be absent
};

// Several inputs chosen at once (files and folders). While it holds two or more paths the
// input field shows their summary instead of a path; otherwise it is empty and the field's
// own text is the input.
struct InputChoice {
  std::vector<std::string> paths;
  // Files the user took out of the list (InputList keys): left out when the inputs are
  // gathered again.
  std::set<std::string> removed;
};

// The main window's workspace: everything the commands above read and change.
struct Workspace {
  SettingsStore& settings;
  Project& project;
  const StringTable& strings;
  DesktopDialogs& dialogs;
  MainForm form;
  InputChoice choice;
  // The pickers add to the inputs instead of replacing them (the main window's way).
  bool addToInputs = false;
  // When not empty, the next Convert runs only these InputList keys (Retry Failed); the
  // list itself is kept.
  std::set<std::string> runOnly;
  // For the time left of a run.
  MonotonicClock clock;
  // Told of each run before it starts, to watch its files (tests).
  std::function<void(RunContext&)> onRunPrepared;
};

// UTF-8 text to and from the toolkit's strings.
QString QStr(std::string_view text);
std::string Utf8(const QString& text);

// The string table's text as UTF-8.
std::string Text(const Workspace& ctx, std::string_view group, std::string_view key);

// Writes the status bar's field.
void SetStatus(const Workspace& ctx, const std::string& text);

}  // namespace rondix
