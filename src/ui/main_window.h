// The main window: menu bar, toolbar, the input file field, the output folder and output
// format lists, the Convert button and the status bar; its commands, its relayout on every
// width change, file drops, and the window geometry kept in the settings.
#pragma once
#include <QMainWindow>

#include <array>
#include <string>
#include <vector>

#include "core/project.h"
#include "core/settings.h"
#include "desktop/dialogs.h"
#include "desktop/input_list_model.h"
#include "desktop/workspace.h"
#include "storage/string_table.h"
#include "ui/image_sets.h"
#include "ui/mnemonics.h"
#include "ui/theme_registry.h"
#include "ui/update_prompts.h"

class QComboBox;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolBar;
class QToolButton;

namespace rondix {

class PreviewFollower;

enum class Command {
  New,
  SelectInputFile,
  SelectInputFolder,
  SelectOutputFolder,
  OutputFormatOptions,
  Exit,
  Convert,
  CustomConverter,
  Preferences,
  Manual,
  SendFeedback,
  VisitHomepage,
  CheckForNewVersion,
  About,
  RemoveInputs,  // the selected rows of the input list
  ClearInputs,
  RetryFailed,  // converts the files that failed in the last run again
  OpenOutputFolder,
  CopyFailures,   // "PATH: reason" lines of the failed files to the clipboard
  SkipUpToDate,   // turns leaving files whose output is not older than them on or off
  TogglePreview,  // shows or hides the preview window
};

// Where the theme pictures come from, for the preferences' theme list and for reloading
// them after a theme or icon size change.
struct ThemeSource {
  ThemeRegistry registry;
  std::string folder;  // ends with "/"
};

struct DesktopContext {
  SettingsStore& settings;
  Project& project;
  const StringTable& strings;
  DesktopDialogs& dialogs;
  ImageSets& images;
  ThemeSource themes;
  UpdatePrompts updates;  // the update checks' boxes and fetch; empty ones show and fetch nothing
};

inline constexpr int kMainWindowMinWidth = 510;
inline constexpr int kMainWindowHeight =
    260;  // counting the menu bar; the user changes only the width
// What the input list adds to the height while it is shown (two files or more), at least;
// the user may make the window taller and the list takes the rest.
inline constexpr int kInputListHeight = 200;

// What the window's state at the end means for the "Window" settings.
struct WindowGeometry {
  bool maximized = false;
  bool minimized = false;
  int width = 0;
  int height = 0;
  int x = 0;  // outer frame
  int y = 0;
  // What the input list adds beyond its least height while it is shown; -1 keeps the stored
  // value (no list shown).
  int listHeight = -1;
};

// Maximised: only "IsMaximized" becomes 1. Minimised: nothing changes. Otherwise
// "IsMaximized" 0 and the size and position, and the list's height when it is shown.
void StoreWindowGeometry(const WindowGeometry& geometry, SettingsStore& settings);

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window hidden, at the stored position and size.
  explicit MainWindow(DesktopContext& ctx);
  ~MainWindow() override;

  // Fills the lists, runs New, takes the files and folders of the command line (as a drop's),
  // shows the window (maximised when it was) and the scheduled update check (not in
  // screenshot mode).
  void FinishStartUp(const std::vector<std::string>& startInputs = {});

  // What each menu item, toolbar button, field button and shortcut does.
  void RunCommand(Command command);

  // Files and folders from the command line or a later start: they are added to the inputs
  // (as a drop's are) at once when the window is free, else when its run or dialog has ended.
  // The window comes to the front.
  void ReceiveInputs(const std::vector<std::string>& paths);

  // Stretches the fields and moves the buttons to the current width.
  void Relayout();
  // A relayout once the events already queued have been handled.
  void RequestRelayout();

  // After the preferences dialog closed through OK or Defaults: follows a theme or icon size
  // change, selects `formatPosition` in the output format list (-1 keeps the selection) and
  // rebuilds the output folder list when its length no longer matches the setting.
  void RefreshAfterPreferences(int formatPosition);

  // The state the window had when it was closed (or has now, if it was not closed).
  WindowGeometry CurrentGeometry() const;
  void StoreWindowGeometry();

  Workspace& workspace() { return workspace_; }
  QLineEdit* inputField() const { return inputField_; }
  QComboBox* outputFolders() const { return outputFolders_; }
  QComboBox* outputFormats() const { return outputFormats_; }
  QLabel* statusField() const { return statusField_; }
  QPushButton* convertButton() const { return convertButton_; }
  QToolButton* fieldButton(int i) const { return fieldButtons_[static_cast<size_t>(i)]; }
  QWidget* panel() const { return panel_; }
  QLabel* noticeLabel() const { return notice_; }
  QToolBar* mainToolbar() const { return toolbar_; }
  QTableView* inputView() const { return inputView_; }
  QLabel* listCount() const { return listCount_; }
  InputListModel* inputModel() const { return inputModel_; }
  PreviewFollower* preview() const { return preview_; }

 signals:
  // Inputs given to ReceiveInputs have been taken.
  void inputsTaken();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildMenuBar();
  void BuildToolbar();
  void BuildFieldButtons();
  void BuildPanel();
  void RegisterShortcuts();
  void FillOutputFormatList();
  void ApplyStoredGeometry();
  void UpdateListIcons();
  void ShowConvertPicture();
  void NewProject();
  // The list follows the InputList; shown (and the window taller) from two files on.
  void RefreshInputList();
  std::vector<std::string> SelectedInputKeys() const;
  // How much taller than its least height with a list the window is.
  int ListHeight() const;
  // Scrolls the list to the file a run has started last, unless the user scrolled it.
  void FollowRunningFile(const QModelIndex& first, const QModelIndex& last);
  // Puts the many-file menu items in or takes them out, as the list and the last run say.
  void UpdateManyFileItems();
  // Opens the preferences on ProjectState::preferencesStartPage; OK or Defaults refresh
  // the window while the dialog is still open.
  void OpenPreferences();
  // Loads the given sets (ThemeImageSet flags) from the selected theme.
  void ReloadThemeImages(unsigned which);
  std::string MenuText(std::string_view key) const;
  QIcon MenuIconOf(std::string_view name) const;
  QIcon ToolbarIconOf(std::string_view name) const;
  QPixmap ButtonImageOf(std::string_view name) const;
  bool Busy() const;
  void TakeReceivedInputs();
  void BringToFront();

  DesktopContext& ctx_;
  Workspace workspace_;
  WindowGeometry closedAs_;
  bool closed_ = false;
  int commandDepth_ = 0;  // commands running: their dialogs and runs
  bool received_ = false;
  std::vector<std::string> receivedInputs_;  // waiting for the window to be free

  QToolBar* toolbar_ = nullptr;
  QWidget* panel_ = nullptr;
  QLineEdit* inputField_ = nullptr;
  QComboBox* outputFolders_ = nullptr;
  QComboBox* outputFormats_ = nullptr;
  std::array<QToolButton*, 3> fieldButtons_{};
  QPushButton* convertButton_ = nullptr;
  QLabel* notice_ = nullptr;
  QLabel* statusField_ = nullptr;
  QTableView* inputView_ = nullptr;
  InputListModel* inputModel_ = nullptr;
  QLabel* listCount_ = nullptr;  // "N files"
  bool followRun_ = true;        // the list follows the run until the user scrolls it
  bool ranOnce_ = false;
  QAction* clearItem_ = nullptr;
  QAction* beforeClearItem_ = nullptr;  // Select Output Folder, in the current menu bar
  QMenu* afterRunItemsMenu_ = nullptr;  // the Converter menu
  // Retry, Open Output Folder, Copy, Skip Up-to-Date Files, a separator
  std::array<QAction*, 5> afterRunItems_{};
  PreviewFollower* preview_ = nullptr;
  QAction* previewItem_ = nullptr;    // in the View menu
  QAction* previewButton_ = nullptr;  // on the toolbar
  // The preview window's menu (before Help) and toolbar button; the preview follows the
  // fields, the list's selection and the preferences dialog.
  void AddPreviewCommands(QMenuBar* bar, MnemonicLetters& titles);
  void ConnectPreview();
  std::string PreviewedInput() const;
};

}  // namespace rondix
