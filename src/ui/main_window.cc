#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <map>

#include "core/formats.h"
#include "core/product.h"
#include "core/text.h"
#include "desktop/convert.h"
#include "desktop/dropped_items.h"
#include "desktop/input_choice.h"
#include "desktop/input_selection.h"
#include "platform/clock.h"
#include "ui/about_box.h"
#include "ui/converter_search.h"
#include "ui/elided_label.h"
#include "ui/help_links.h"
#include "ui/mnemonics.h"
#include "ui/preferences_dialog.h"
#include "ui/preview_follow.h"
#include "ui/preview_icon.h"
#include "ui/theme_loader.h"

namespace rondix {
namespace {

struct MenuItemRow {
  std::string_view menu;      // "Menu" key of the menu's title
  std::string_view key;       // "Menu" key of the item; empty for a separator
  std::string_view shortcut;  // shown after the text
  std::string_view icon;
  Command command;
};

constexpr MenuItemRow kMenuItems[] = {
    {"File", "New", "\tCtrl+N", "New", Command::New},
    {"File", {}, {}, {}, Command::New},
    {"File", "Select Input File", {}, "Add", Command::SelectInputFile},
    {"File", "Select Input Folder", {}, "AddFolder", Command::SelectInputFolder},
    {"File", "Select Output Folder", {}, "OutFolder", Command::SelectOutputFolder},
    {"File", {}, {}, {}, Command::New},
    {"File", "Exit", "\tAlt+X", "Exit", Command::Exit},
    {"Converter", "Convert", "\tF5", "Convert", Command::Convert},
    {"Converter", {}, {}, {}, Command::New},
    {"Converter", "Custom Converter", {}, "CustomConverter", Command::CustomConverter},
    {"Converter", {}, {}, {}, Command::New},
    {"Converter", "Preferences", {}, "Preferences", Command::Preferences},
    {"Help", "Manual", "\tF1", "Help", Command::Manual},
    {"Help", {}, {}, {}, Command::New},
    {"Help", "Send Feedback", {}, "Email", Command::SendFeedback},
    {"Help", "Visit Homepage", {}, "Web", Command::VisitHomepage},
    {"Help", "Check For New Version", {}, "Updates", Command::CheckForNewVersion},
    {"Help", {}, {}, {}, Command::New},
    {"Help", "About", {}, "About", Command::About},
};

struct ToolbarRow {
  std::string_view icon;  // empty for a separator
  std::string_view tooltipKey;
  Command command;
};

constexpr ToolbarRow kToolbarButtons[] = {
    {"New", "New", Command::New},
    {"Add", "Select Input File", Command::SelectInputFile},
    {"AddFolder", "Select Input Folder", Command::SelectInputFolder},
    {"OutFolder", "Select Output Folder", Command::SelectOutputFolder},
    {{}, {}, Command::New},
    {"Preferences", "Preferences", Command::Preferences},
    {{}, {}, Command::New},
    {"Convert", "Convert", Command::Convert},
    {{}, {}, Command::New},
    {"Help", "Manual", Command::Manual},
    {"Email", "Send Feedback", Command::SendFeedback},
    {"Web", "Visit Homepage", Command::VisitHomepage},
    {"Updates", "Check For New Version", Command::CheckForNewVersion},
};

struct FieldButtonRow {
  std::string_view icon;
  std::string_view tooltipKey;
  Command command;
  int y;
};

constexpr FieldButtonRow kFieldButtons[] = {
    {"Add", "Select Input File", Command::SelectInputFile, 19},
    {"OutFolder", "Select Output Folder", Command::SelectOutputFolder, 59},
    {"OutFormat", "Output Format Options", Command::OutputFormatOptions, 99},
};

struct ShortcutRow {
  QKeyCombination keys;
  Command command;
};

constexpr ShortcutRow kShortcuts[] = {
    {QKeyCombination(Qt::CTRL, Qt::Key_N), Command::New},
    {QKeyCombination(Qt::ALT, Qt::Key_X), Command::Exit},
    {QKeyCombination(Qt::NoModifier, Qt::Key_F5), Command::Convert},
    {QKeyCombination(Qt::NoModifier, Qt::Key_F1), Command::Manual},
    {QKeyCombination(Qt::NoModifier, Qt::Key_F6), Command::TogglePreview},
};

// Panel controls: x 10; the fields are W - 160 wide.
constexpr int kFieldX = 10;
constexpr int kFieldMargin = 160;
constexpr int kFieldButtonFromRight = 146;
constexpr int kConvertFromRight = 110;
constexpr int kFieldButtonSize = 24;
constexpr int kConvertSize = 100;
constexpr int kMenuIconSize = 16;
constexpr int kListCountWidth = 150;  // "N files", right of the notice

// The preferences page Output Format Options opens on.
constexpr int kOutputPreferencesPage = 3;

// The desktop's own menu item, from the string table's "Desktop" group.
constexpr std::string_view kInputFolderKey = "Select Input Folder";

// How often a later start's inputs look for the window to be free when a box that no
// command opened holds it.
constexpr int kReceiveRetryMs = 200;

// The files and folders of a drop, and what it names that is no local file. Nothing while a
// modal window is open: a run must not see its input list change.
DroppedItems DropOf(const QMimeData* data) {
  if (QApplication::activeModalWidget() != nullptr || data == nullptr) return {};
  return ReadDroppedItems(*data);
}

// Enough of the title bar to take hold of: its whole height and a stretch of its width on
// one screen.
constexpr int kTitleBarHold = 20;
constexpr int kTitleBarGrip = 50;

bool TitleBarReachable(const QRect& frame) {
  const QRect titleBar(frame.x(), frame.y(), frame.width(), kTitleBarHold);
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect shown = screen->geometry() & titleBar;
    if (shown.height() == kTitleBarHold && shown.width() >= kTitleBarGrip) return true;
  }
  return false;
}

}  // namespace

void StoreWindowGeometry(const WindowGeometry& geometry, SettingsStore& settings) {
  if (geometry.minimized) return;
  if (geometry.maximized) {
    settings.SetInt(setting::kWindowMaximized, 1);
    return;
  }
  settings.SetInt(setting::kWindowMaximized, 0);
  settings.SetInt(setting::kWindowWidth, geometry.width);
  settings.SetInt(setting::kWindowHeight, geometry.height);
  settings.SetInt(setting::kWindowX, geometry.x);
  settings.SetInt(setting::kWindowY, geometry.y);
  if (geometry.listHeight >= 0) settings.listHeight = geometry.listHeight;
}

MainWindow::MainWindow(DesktopContext& ctx)
    : ctx_(ctx), workspace_{ctx.settings, ctx.project, ctx.strings, ctx.dialogs, {}} {
  setWindowTitle(QStr(TitleText()));
  setMinimumWidth(kMainWindowMinWidth);
  setFixedHeight(kMainWindowHeight);
  setAcceptDrops(true);
  setContextMenuPolicy(Qt::PreventContextMenu);  // no toolbar hiding menu

  BuildMenuBar();
  BuildToolbar();
  BuildPanel();
  BuildFieldButtons();

  statusField_ = new ElidedLabel(this);  // a long path is cut in its middle, not at its end
  statusBar()->addWidget(statusField_, 1);

  workspace_.form.window = this;
  workspace_.form.inputField = inputField_;
  workspace_.form.outputFolders = outputFolders_;
  workspace_.form.outputFormats = outputFormats_;
  workspace_.form.statusField = statusField_;
  workspace_.form.folderIcon = MenuIconOf("FavFolder");
  workspace_.form.inputList = inputModel_;
  workspace_.addToInputs = true;
  GuardInputSummary(workspace_);

  RegisterShortcuts();
  ApplyStoredGeometry();
  ConnectPreview();
}

MainWindow::~MainWindow() = default;

QIcon MainWindow::MenuIconOf(std::string_view name) const {
  QImage image = MenuIcon(ctx_.images, name);
  return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

QIcon MainWindow::ToolbarIconOf(std::string_view name) const {
  QImage image = ToolbarIcon(ctx_.images, name);
  return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

QPixmap MainWindow::ButtonImageOf(std::string_view name) const {
  QImage image = ButtonImage(ctx_.images, name);
  return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

std::string MainWindow::MenuText(std::string_view key) const {
  if (key == kInputFolderKey)
    return std::string(ctx_.strings.GetText("Desktop", "Add Input Folder"));
  return std::string(ctx_.strings.GetText("Menu", key));
}

void MainWindow::BuildMenuBar() {
  auto* bar = new QMenuBar(this);
  QMenu* menu = nullptr;
  std::string_view menuKey;
  // Mnemonics from the texts themselves: Alt+F opens "File" even from the input field.
  MnemonicLetters titles;
  MnemonicLetters items;
  std::map<std::string_view, MnemonicLetters> taken;  // by menu, for the many-file items
  for (const MenuItemRow& row : kMenuItems) {
    if (menu == nullptr || row.menu != menuKey) {
      if (menu != nullptr) taken[menuKey] = items;
      menuKey = row.menu;
      menu = bar->addMenu(QStr(WithMnemonic(MenuText(row.menu), titles)));
      items = {};
    }
    if (row.key.empty()) {
      menu->addSeparator();
      continue;
    }
    // The text after the tab is shown as the shortcut; the keys themselves are the
    // window's shortcuts, active whatever has the focus.
    const std::string text = MenuText(row.key) + std::string(row.shortcut);
    QAction* action = menu->addAction(MenuIconOf(row.icon), QStr(WithMnemonic(text, items)));
    const Command command = row.command;
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    if (command == Command::SelectOutputFolder) beforeClearItem_ = action;
    if (command == Command::Convert) afterRunItemsMenu_ = menu;
  }
  taken[menuKey] = items;
  AddPreviewCommands(bar, titles);
  setMenuBar(bar);  // the old bar, if any, goes with it
  if (clearItem_ == nullptr) {
    // The many-file items; their mnemonics are letters their menus leave free.
    auto item = [this, &taken](std::string_view inMenu, std::string_view key, std::string_view icon,
                               Command command) {
      const std::string text = WithMnemonic(ctx_.strings.GetText("Desktop", key), taken[inMenu]);
      auto* action = new QAction(MenuIconOf(icon), QStr(text), this);
      connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
      return action;
    };
    clearItem_ = item("File", "Clear Input List", {}, Command::ClearInputs);
    afterRunItems_ = {
        item("Converter", "Retry Failed", {}, Command::RetryFailed),
        item("Converter", "Open Output Folder", "OutFolder", Command::OpenOutputFolder),
        item("Converter", "Copy Failure List", {}, Command::CopyFailures),
        item("Converter", "Skip Up-to-Date Files", {}, Command::SkipUpToDate), new QAction(this)};
    afterRunItems_[3]->setCheckable(true);
    afterRunItems_.back()->setSeparator(true);
  }
  UpdateManyFileItems();
}

void MainWindow::UpdateManyFileItems() {
  // Only a window with many files or after a run has them, so a start with one file shows
  // the usual menus.
  QMenu* file =
      beforeClearItem_ != nullptr ? qobject_cast<QMenu*>(beforeClearItem_->parent()) : nullptr;
  const bool many = inputView_ != nullptr && !inputView_->isHidden();
  if (file != nullptr && many != file->actions().contains(clearItem_)) {
    if (many) {
      file->insertAction(beforeClearItem_, clearItem_);
    } else {
      file->removeAction(clearItem_);
    }
  }
  QMenu* convert = afterRunItemsMenu_;
  if (convert != nullptr && (many || ranOnce_) &&
      !convert->actions().contains(afterRunItems_.front())) {
    QAction* before = convert->actions().value(1);  // after Convert
    for (QAction* action : afterRunItems_) convert->insertAction(before, action);
  }
  const bool failures = inputModel_ != nullptr && !inputModel_->FailedKeys().empty();
  afterRunItems_[0]->setEnabled(failures);
  afterRunItems_[2]->setEnabled(failures);
  afterRunItems_[1]->setEnabled(ranOnce_);
  afterRunItems_[3]->setChecked(ctx_.settings.skipUpToDate);
}

void MainWindow::BuildToolbar() {
  if (toolbar_ != nullptr) {
    removeToolBar(toolbar_);
    toolbar_->deleteLater();
  }
  toolbar_ = new QToolBar(this);
  toolbar_->setMovable(false);
  toolbar_->setFloatable(false);
  toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  const int pixels = ToolbarIconPixels(ctx_.settings.Int(setting::kUiSize));
  toolbar_->setIconSize(QSize(pixels, pixels));
  for (const ToolbarRow& row : kToolbarButtons) {
    if (row.icon.empty()) {
      toolbar_->addSeparator();
      continue;
    }
    QAction* action = toolbar_->addAction(ToolbarIconOf(row.icon), QString());
    action->setToolTip(QStr(MenuText(row.tooltipKey)));
    const Command command = row.command;
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
  }
  toolbar_->addSeparator();
  previewButton_ = toolbar_->addAction(PreviewIcon(pixels), QString());
  previewButton_->setToolTip(QStr(ctx_.strings.GetText("Preview", "Preview")));
  previewButton_->setCheckable(true);
  previewButton_->setChecked(preview_ != nullptr && preview_->shown());
  connect(previewButton_, &QAction::triggered, this,
          [this] { RunCommand(Command::TogglePreview); });
  addToolBar(Qt::TopToolBarArea, toolbar_);
}

void MainWindow::BuildPanel() {
  auto* client = new QWidget(this);
  setCentralWidget(client);
  panel_ = new QWidget(client);
  panel_->move(0, 0);

  auto label = [this](std::string_view key, int y) {
    auto* l = new QLabel(QStr(ctx_.strings.GetText("General", key)), panel_);
    l->setGeometry(kFieldX, y, 350, 20);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // static text sits at the top of its box
    l->lower();  // the fields below it stay clickable where the two touch
  };
  label("Input File", 5);
  label("Output Folder", 45);
  label("Output Format", 85);

  inputField_ = new QLineEdit(panel_);
  inputField_->setAcceptDrops(false);  // a file dropped on it goes to the window instead
  inputField_->setGeometry(kFieldX, 20, kMainWindowMinWidth - kFieldMargin, 20);

  outputFolders_ = new QComboBox(panel_);
  outputFolders_->setEditable(false);
  outputFolders_->setIconSize(QSize(kMenuIconSize, kMenuIconSize));
  outputFolders_->setGeometry(kFieldX, 60, kMainWindowMinWidth - kFieldMargin, 21);
  connect(outputFolders_, &QComboBox::activated, this,
          [this] { ctx_.project.state.currentOutputFolder = Utf8(outputFolders_->currentText()); });

  outputFormats_ = new QComboBox(panel_);
  outputFormats_->setEditable(false);
  outputFormats_->setIconSize(QSize(kMenuIconSize, kMenuIconSize));
  outputFormats_->setGeometry(kFieldX, 100, kMainWindowMinWidth - kFieldMargin, 21);
  connect(outputFormats_, &QComboBox::activated, this, [this] {
    bool ok = false;
    const int position = outputFormats_->currentData().toInt(&ok);
    const auto formats = OutputFormatList();
    if (ok && position >= 0 && static_cast<size_t>(position) < formats.size()) {
      ctx_.settings.SetText(setting::kOutputFormat,
                            std::string(formats[static_cast<size_t>(position)]));
    }
  });

  convertButton_ = new QPushButton(panel_);
  ShowConvertPicture();
  convertButton_->setToolTip(QStr(ctx_.strings.GetText("Menu", "Convert")));
  convertButton_->setGeometry(kMainWindowMinWidth - kConvertFromRight, 20, kConvertSize,
                              kConvertSize);
  connect(convertButton_, &QPushButton::clicked, this, [this] { RunCommand(Command::Convert); });

  // In the window's own text colour: a greyed-out note reads as disabled and is hard to read.
  notice_ = new QLabel(QStr(kMakerNotice), client);

  inputModel_ = new InputListModel(ctx_.strings, this);
  inputView_ = new QTableView(client);
  inputView_->setModel(inputModel_);
  inputView_->setSelectionBehavior(QAbstractItemView::SelectRows);
  inputView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  inputView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab goes on to the next control, as everywhere else in the window; arrows move in the list.
  inputView_->setTabKeyNavigation(false);
  inputView_->setSortingEnabled(true);
  inputView_->sortByColumn(InputListModel::kName, Qt::AscendingOrder);
  inputView_->verticalHeader()->hide();
  // One line a row, the path cut in its middle so the file name stays; rows of one fixed
  // height and fixed columns, so 20,000 rows cost no measuring.
  inputView_->setWordWrap(false);
  inputView_->setTextElideMode(Qt::ElideMiddle);
  inputView_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  inputView_->verticalHeader()->setDefaultSectionSize(inputView_->fontMetrics().height() + 6);
  QHeaderView* columns = inputView_->horizontalHeader();
  columns->setSectionResizeMode(InputListModel::kName, QHeaderView::Stretch);
  columns->resizeSection(InputListModel::kSubfolder, 110);
  columns->resizeSection(InputListModel::kSize, 70);
  columns->resizeSection(InputListModel::kStatus, 100);
  inputView_->setContextMenuPolicy(Qt::ActionsContextMenu);
  // The right-click menu's letters, as in the menu bar's menus.
  MnemonicLetters contextLetters;
  auto* remove = new QAction(
      QStr(WithMnemonic(ctx_.strings.GetText("Desktop", "Remove From Input List"), contextLetters)),
      inputView_);
  remove->setShortcut(QKeySequence::Delete);
  remove->setShortcutContext(Qt::WidgetShortcut);
  connect(remove, &QAction::triggered, this, [this] { RunCommand(Command::RemoveInputs); });
  inputView_->addAction(remove);
  auto* clear = new QAction(
      QStr(WithMnemonic(ctx_.strings.GetText("Desktop", "Clear Input List"), contextLetters)),
      inputView_);
  connect(clear, &QAction::triggered, this, [this] { RunCommand(Command::ClearInputs); });
  inputView_->addAction(clear);
  inputView_->hide();  // one file looks as it always has
  // The list shows the file a run has started last, until the user scrolls it.
  connect(inputModel_, &QAbstractItemModel::dataChanged, this, &MainWindow::FollowRunningFile);
  connect(inputView_->verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this] { followRun_ = false; });
  listCount_ = new QLabel(client);
  listCount_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  listCount_->hide();
}

void MainWindow::RefreshInputList() {
  inputModel_->Refresh(ctx_.project.inputs);
  if (preview_ != nullptr) preview_->Refresh();
  const bool shown = ctx_.project.inputs.size() > 1 || ShowsInputSummary(workspace_);
  if (shown != inputView_->isVisible()) {
    // A new height alone is sent to the window manager as the inner area's place taken for
    // the frame's, so the frame would creep up and left by its own border with each change:
    // the frame is put back where it was.
    const bool placed = !isMaximized() && !isMinimized();
    const QPoint frame = frameGeometry().topLeft();
    if (shown) {
      // The user may make the window taller; the list takes the height.
      setMinimumHeight(kMainWindowHeight + kInputListHeight);
      setMaximumHeight(QWIDGETSIZE_MAX);
      if (placed) {
        resize(width(), kMainWindowHeight + kInputListHeight + ctx_.settings.listHeight);
      }
    } else {
      if (placed) ctx_.settings.listHeight = ListHeight();
      setFixedHeight(kMainWindowHeight);
    }
    if (placed) {
      if (QWindow* handle = windowHandle()) {
        handle->setFramePosition(frame);
      } else {
        move(frame);
      }
    }
    inputView_->setVisible(shown);
    listCount_->setVisible(shown);
  }
  const size_t files = ctx_.project.inputs.size();
  listCount_->setText(files == 1 ? QStr(ctx_.strings.GetText("Desktop", "File listed"))
                                 : QStr(Substitute(ctx_.strings.GetText("Desktop", "Files listed"),
                                                   std::to_string(files), {}, {}, {})));
  UpdateManyFileItems();
  RequestRelayout();
}

int MainWindow::ListHeight() const {
  return std::max(0, height() - kMainWindowHeight - kInputListHeight);
}

void MainWindow::FollowRunningFile(const QModelIndex& first, const QModelIndex& last) {
  if (!followRun_ || !inputView_->isVisible()) return;
  for (int row = last.row(); row >= first.row(); --row) {
    if (inputModel_->StatusAt(row) == InputStatus::Converting) {
      inputView_->scrollTo(inputModel_->index(row, InputListModel::kName));
      return;
    }
  }
}

std::vector<std::string> MainWindow::SelectedInputKeys() const {
  std::vector<std::string> keys;
  for (const QModelIndex& index : inputView_->selectionModel()->selectedRows()) {
    keys.push_back(inputModel_->KeyAt(index.row()));
  }
  return keys;
}

void MainWindow::BuildFieldButtons() {
  for (size_t i = 0; i < std::size(kFieldButtons); ++i) {
    const FieldButtonRow& row = kFieldButtons[i];
    if (fieldButtons_[i] == nullptr) {
      fieldButtons_[i] = new QToolButton(panel_);
      fieldButtons_[i]->setAutoRaise(true);
      fieldButtons_[i]->setIconSize(QSize(kMenuIconSize, kMenuIconSize));
      const Command command = row.command;
      connect(fieldButtons_[i], &QToolButton::clicked, this,
              [this, command] { RunCommand(command); });
    }
    fieldButtons_[i]->setIcon(MenuIconOf(row.icon));
    fieldButtons_[i]->setToolTip(QStr(ctx_.strings.GetText("Menu", row.tooltipKey)));
    fieldButtons_[i]->setGeometry(kMainWindowMinWidth - kFieldButtonFromRight, row.y,
                                  kFieldButtonSize, kFieldButtonSize);
  }
}

void MainWindow::RegisterShortcuts() {
  for (const ShortcutRow& row : kShortcuts) {
    auto* shortcut = new QShortcut(QKeySequence(row.keys), this);
    shortcut->setContext(Qt::WindowShortcut);
    const Command command = row.command;
    connect(shortcut, &QShortcut::activated, this, [this, command] { RunCommand(command); });
  }
}

void MainWindow::ApplyStoredGeometry() {
  const SettingsStore& s = ctx_.settings;
  int width = std::max(s.Int(setting::kWindowWidth), kMainWindowMinWidth);
  QRect frame(s.Int(setting::kWindowX), s.Int(setting::kWindowY), width, kMainWindowHeight);
  // A position from a damaged or foreign settings file, or from a monitor since unplugged,
  // can leave the title bar off every screen, where the window could never be reached and
  // moved: it is then centred on the primary screen.
  if (QScreen* primary = QGuiApplication::primaryScreen()) {
    QRect desktop = primary->virtualGeometry();
    if (frame.width() > desktop.width() && desktop.width() >= kMainWindowMinWidth) {
      frame.setWidth(desktop.width());
    }
    if (!TitleBarReachable(frame)) {
      const QRect screen = primary->geometry();
      frame.moveTo(screen.x() + std::max(0, (screen.width() - frame.width()) / 2),
                   screen.y() + std::max(0, (screen.height() - kMainWindowHeight) / 2));
    }
  }
  resize(frame.width(), kMainWindowHeight);
  move(frame.topLeft());
}

void MainWindow::FillOutputFormatList() {
  outputFormats_->clear();
  const auto formats = OutputFormatList();
  const std::string& chosen = ctx_.settings.Text(setting::kOutputFormat);
  for (size_t i = 0; i < formats.size(); ++i) {
    if (formats[i].empty()) continue;
    const OutputFormat* format = FindOutputFormat(formats[i]);
    std::string text = AsciiUpper(formats[i]) + " (" +
                       (format != nullptr ? std::string(format->description) : std::string()) + ")";
    outputFormats_->addItem(MenuIconOf("New"), QStr(text), static_cast<int>(i));
    if (formats[i] == chosen) outputFormats_->setCurrentIndex(outputFormats_->count() - 1);
  }
  // A stored format this program does not write leaves the first item selected, as the
  // list selects its first item when it is filled, so Convert always has a format.
}

void MainWindow::FinishStartUp(const std::vector<std::string>& startInputs) {
  if (ctx_.settings.Int(setting::kWindowMaximized) != 0) {
    setWindowState(windowState() | Qt::WindowMaximized);
  }
  if (ctx_.settings.Text(setting::kRecentOutFolders).empty()) {
    outputFolders_->insertItem(0, QString());
  }
  FillOutputFormatList();
  RunCommand(Command::New);
  // Taken before the window is shown, so it opens at its height instead of growing while the
  // window manager places it.
  if (!startInputs.empty()) {
    AddInputs(workspace_, startInputs);
    TellRefused(workspace_, startInputs);
    RefreshInputList();
  }
  show();
  RequestRelayout();
  if (ctx_.settings.previewShown) preview_->SetShown(true);
  if (ctx_.project.state.modeMarker != "T") {
    RunScheduledUpdateCheck(this, ctx_.settings, ctx_.strings, ctx_.updates, &LocalNowSeconds);
  }
}

void MainWindow::RunCommand(Command command) {
  // Inputs a later start hands over while a command's dialog or run is open wait for it.
  ++commandDepth_;
  struct Done {
    MainWindow* window;
    ~Done() {
      if (--window->commandDepth_ == 0) window->TakeReceivedInputs();
    }
  } done{this};
  ProjectState& state = ctx_.project.state;
  auto open = [this](const std::string& target) {
    if (ctx_.dialogs.openExternal) ctx_.dialogs.openExternal(target);
  };
  switch (command) {
    case Command::New: NewProject(); break;
    case Command::SelectInputFile:
      SelectInputFile(workspace_);
      RefreshInputList();
      break;
    case Command::SelectInputFolder:
      SelectInputFolder(workspace_);
      RefreshInputList();
      break;
    case Command::SelectOutputFolder:
      SelectOutputFolder(workspace_);
      RequestRelayout();
      break;
    case Command::OutputFormatOptions:
      state.preferencesStartPage = kOutputPreferencesPage;
      OpenPreferences();
      break;
    case Command::Exit: close(); break;
    case Command::Convert:
      followRun_ = true;
      Convert(workspace_);
      ranOnce_ = true;
      RefreshInputList();
      break;
    case Command::RemoveInputs:
      RemoveInputs(workspace_, SelectedInputKeys());
      RefreshInputList();
      break;
    case Command::ClearInputs:
      ClearInputs(workspace_);
      RefreshInputList();
      break;
    case Command::RetryFailed: {
      const std::vector<std::string> failed = inputModel_->FailedKeys();
      if (failed.empty()) break;
      workspace_.runOnly = {failed.begin(), failed.end()};
      followRun_ = true;
      Convert(workspace_);
      RefreshInputList();
      break;
    }
    case Command::OpenOutputFolder:
      if (!state.currentOutputFolder.empty()) open(state.currentOutputFolder);
      break;
    case Command::SkipUpToDate:
      ctx_.settings.skipUpToDate = !ctx_.settings.skipUpToDate;
      UpdateManyFileItems();
      break;
    case Command::TogglePreview: preview_->SetShown(!preview_->shown()); break;
    case Command::CopyFailures:
      QGuiApplication::clipboard()->setText(QStr(inputModel_->FailureText()));
      break;
    case Command::CustomConverter:
      OpenConverterSearch(this, ctx_.strings, state, ctx_.dialogs);
      break;
    case Command::Preferences: OpenPreferences(); break;
    case Command::Manual:
      OpenManual(state.programFolder, ctx_.dialogs.openWatched, [this](const std::string& manual) {
        // Said in a box: without a browser the opener's complaint only reaches a terminal.
        if (ctx_.dialogs.warning) {
          ctx_.dialogs.warning(this, Substitute(ctx_.strings.GetText("Desktop", "Manual not shown"),
                                                manual, {}, {}, {}));
        }
      });
      break;
    case Command::SendFeedback: SendFeedback(open); break;
    case Command::VisitHomepage: VisitHomepage(open); break;
    case Command::CheckForNewVersion:
      RunInteractiveUpdateCheck(this, ctx_.strings, ctx_.updates);
      break;
    case Command::About: OpenAboutBox(this, ctx_.strings, ctx_.dialogs); break;
  }
}

void MainWindow::NewProject() {
  // The list is refilled first, so the old output folder is still the one selected.
  RebuildOutputFolderList(workspace_);
  ResetProject(ctx_.project);
  ForgetInputChoice(workspace_);
  inputField_->clear();
  outputFolders_->setCurrentIndex(-1);
  SetStatus(workspace_, {});  // a new project starts without the last run's word
  RefreshInputList();
}

void MainWindow::OpenPreferences() {
  PreferencesContext prefs{ctx_.settings,
                           ctx_.project.state,
                           ctx_.strings,
                           &ctx_.images,
                           ctx_.themes.registry,
                           ToolkitPreferencesPickers(),
                           [this](int position) { RefreshAfterPreferences(position); }};
  // The preview follows every value before OK, beside the dialog; afterwards the stored ones
  // (new after OK, as they were after Cancel).
  prefs.valuesShown = [this](const SettingsStore& shown) { preview_->FollowValues(shown); };
  prefs.dialogShown = [this](QWidget* dialog) { preview_->DialogOpened(dialog); };
  RunPreferencesDialog(this, prefs);
  preview_->DialogClosed();
  preview_->FollowValues(std::nullopt);
}

void MainWindow::ReloadThemeImages(unsigned which) {
  LoadThemeImages(ctx_.images, ctx_.settings, ctx_.themes.registry, ctx_.themes.folder, which);
}

void MainWindow::ReceiveInputs(const std::vector<std::string>& paths) {
  receivedInputs_.insert(receivedInputs_.end(), paths.begin(), paths.end());
  received_ = true;
  BringToFront();
  TakeReceivedInputs();
}

bool MainWindow::Busy() const {
  return commandDepth_ > 0 || QApplication::activeModalWidget() != nullptr;
}

void MainWindow::TakeReceivedInputs() {
  if (!received_) return;
  if (Busy()) {
    // A command's end takes them; a box that no command opened is looked past now and then.
    if (commandDepth_ == 0) {
      QTimer::singleShot(kReceiveRetryMs, this, &MainWindow::TakeReceivedInputs);
    }
    return;
  }
  received_ = false;
  const std::vector<std::string> paths = std::move(receivedInputs_);
  receivedInputs_.clear();
  if (!paths.empty()) {
    AddInputs(workspace_, paths);
    TellRefused(workspace_, paths);
    RefreshInputList();
  }
  emit inputsTaken();
}

void MainWindow::BringToFront() {
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

void MainWindow::Relayout() {
  const int w = width();
  QWidget* client = centralWidget();
  panel_->setGeometry(0, 0, w, std::max(0, client->height() - 40));
  const int fieldWidth = std::max(0, w - kFieldMargin);
  inputField_->setGeometry(kFieldX, inputField_->y(), fieldWidth, inputField_->height());
  outputFolders_->setGeometry(kFieldX, outputFolders_->y(), fieldWidth, outputFolders_->height());
  outputFormats_->setGeometry(kFieldX, outputFormats_->y(), fieldWidth, outputFormats_->height());
  for (size_t i = 0; i < fieldButtons_.size(); ++i) {
    fieldButtons_[i]->setGeometry(w - kFieldButtonFromRight, kFieldButtons[i].y, kFieldButtonSize,
                                  kFieldButtonSize);
  }
  convertButton_->move(w - kConvertFromRight, convertButton_->y());
  // The notice keeps its place above the status bar whatever the toolbar's height: its
  // y is counted from below the menu bar.
  const int noticeY = kMainWindowHeight - 70 - (toolbar_ != nullptr ? toolbar_->height() : 0);
  notice_->setGeometry(10, noticeY, 350, 20);
  listCount_->setGeometry(w - kFieldX - kListCountWidth, noticeY, kListCountWidth, 20);
  inputView_->setGeometry(kFieldX, noticeY + 24, std::max(0, w - 2 * kFieldX),
                          kInputListHeight - 8 + ListHeight());
  update();
}

void MainWindow::RequestRelayout() {
  QCoreApplication::postEvent(this, new QResizeEvent(size(), size()));
}

void MainWindow::ShowConvertPicture() {
  // A theme's picture keeps its own size; only one larger than the button is fitted into it.
  const QPixmap picture = ButtonImageOf("Convert");
  convertButton_->setIcon(picture);
  convertButton_->setIconSize(picture.size().boundedTo(QSize(kConvertSize, kConvertSize)));
}

void MainWindow::UpdateListIcons() {
  const QIcon folder = MenuIconOf("FavFolder");
  workspace_.form.folderIcon = folder;
  for (int i = 0; i < outputFolders_->count(); ++i) outputFolders_->setItemIcon(i, folder);
  const QIcon format = MenuIconOf("New");
  for (int i = 0; i < outputFormats_->count(); ++i) outputFormats_->setItemIcon(i, format);
}

void MainWindow::RefreshAfterPreferences(int formatPosition) {
  int& request = ctx_.project.state.uiRefreshRequest;
  if (request == 2) {
    ReloadThemeImages(kThemeToolbarIcons);
    BuildToolbar();
    RequestRelayout();
    request = 0;
  } else if (request == 1) {
    ReloadThemeImages(kThemeAllImages);
    BuildMenuBar();
    BuildToolbar();
    BuildFieldButtons();
    ShowConvertPicture();
    UpdateListIcons();
    RequestRelayout();
    request = 0;
  }
  if (formatPosition >= 0 && formatPosition < outputFormats_->count()) {
    outputFormats_->setCurrentIndex(formatPosition);
  }
  if (outputFolders_->count() != ctx_.settings.Int(setting::kOutFoldersNumber)) {
    RebuildOutputFolderList(workspace_);
  }
}

WindowGeometry MainWindow::CurrentGeometry() const {
  if (closed_) return closedAs_;
  WindowGeometry g;
  g.maximized = isMaximized();
  g.minimized = isMinimized();
  g.width = width();
  g.height = height();
  if (inputView_->isVisible()) {
    // "Height" keeps the one-file height; what the list adds is kept apart.
    g.height = kMainWindowHeight;
    g.listHeight = ListHeight();
  }
  g.x = frameGeometry().x();
  g.y = frameGeometry().y();
  return g;
}

void MainWindow::StoreWindowGeometry() {
  rondix::StoreWindowGeometry(CurrentGeometry(), ctx_.settings);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  Relayout();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Taken while the window is still on screen; once hidden its state may no longer say.
  closed_ = false;
  closedAs_ = CurrentGeometry();
  closed_ = true;
  preview_->HideWithOwner();
  event->accept();
  QCoreApplication::quit();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Taken also when it holds no file there is: the drop then says what it did not take.
  if (!DropOf(event->mimeData()).empty()) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  }
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
  if (!DropOf(event->mimeData()).empty()) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  }
}

void MainWindow::dropEvent(QDropEvent* event) {
  // Every file and folder is added to the list; refused files are named in the status bar.
  const DroppedItems items = DropOf(event->mimeData());
  if (items.empty()) return;
  event->setDropAction(Qt::CopyAction);
  event->accept();
  if (!items.paths.empty()) AddInputs(workspace_, items.paths);
  TellRefused(workspace_, items.paths, items.others);
  RefreshInputList();
}

void MainWindow::AddPreviewCommands(QMenuBar* bar, MnemonicLetters& titles) {
  if (previewItem_ == nullptr) {
    MnemonicLetters letters;
    previewItem_ =
        new QAction(PreviewIcon(kMenuIconSize),
                    QStr(WithMnemonic(
                        std::string(ctx_.strings.GetText("Preview", "Preview")) + "\tF6", letters)),
                    this);
    previewItem_->setCheckable(true);
    connect(previewItem_, &QAction::triggered, this,
            [this] { RunCommand(Command::TogglePreview); });
  }
  auto* view = new QMenu(QStr(WithMnemonic(ctx_.strings.GetText("Preview", "View"), titles)), bar);
  view->addAction(previewItem_);
  const QList<QAction*> menus = bar->actions();
  bar->insertMenu(menus.isEmpty() ? nullptr : menus.back(), view);  // before Help
}

std::string MainWindow::PreviewedInput() const {
  const std::vector<std::string> selected = SelectedInputKeys();
  if (!selected.empty()) return selected.front();
  const InputList& inputs = ctx_.project.inputs;
  if (inputs.size() == 1) return inputs.begin()->first;
  if (!inputs.empty()) return {};
  // One file typed or chosen in the field, not yet gathered into the list.
  const QString typed = inputField_->text().trimmed();
  return !typed.isEmpty() && QFileInfo(typed).isFile() ? Utf8(typed) : std::string();
}

void MainWindow::ConnectPreview() {
  preview_ = new PreviewFollower(workspace_, this, [this] { return PreviewedInput(); });
  connect(preview_, &PreviewFollower::shownChanged, this, [this](bool shown) {
    previewItem_->setChecked(shown);
    if (previewButton_ != nullptr) previewButton_->setChecked(shown);
  });
  const auto refresh = [this] { preview_->Refresh(); };
  connect(inputField_, &QLineEdit::textChanged, this, refresh);
  connect(outputFolders_, &QComboBox::currentTextChanged, this, refresh);
  connect(outputFormats_, &QComboBox::currentIndexChanged, this, refresh);
  connect(inputView_->selectionModel(), &QItemSelectionModel::selectionChanged, this, refresh);
}

}  // namespace rondix
