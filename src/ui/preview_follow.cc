/*
 * Keeps one lazily made preview window fed with requests built from the workspace. SetShown makes
 * the window on first use, parented to the owner, and stores the choice in the settings. Refresh
 * asks the window to show the current Request, which FollowValues can base on the dialog's values
 * instead of the stored settings. DialogOpened and DialogClosed move the window's transient parent
 * between the modal dialog and the owner, and PlaceBeside positions the window by another window's
 * frame.
 */
#include "ui/preview_follow.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <utility>

#include "core/text.h"
#include "desktop/convert.h"

namespace rondix {
namespace {

constexpr int kGap = 8;  // between the window and the one it is placed beside

}  // namespace

PreviewFollower::PreviewFollower(Workspace& workspace, QWidget* owner,
                                 std::function<std::string()> selectedInput)
    : QObject(owner),
      workspace_(workspace),
      owner_(owner),
      selectedInput_(std::move(selectedInput)) {}

PreviewFollower::~PreviewFollower() = default;

bool PreviewFollower::shown() const { return window_ != nullptr && window_->isVisible(); }

void PreviewFollower::SetShown(bool shown) {
  workspace_.settings.previewShown = shown;
  // window_ is a QPointer, so a window that was destroyed reads as null and is made again here.
  if (shown && window_ == nullptr) {
    window_ = new PreviewWindow(workspace_.strings, owner_);
    window_->problemText = [this](RunProblem problem, const SettingsStore& settings) {
      return ProblemWarningText(workspace_, problem, settings);
    };
    // A close by the user updates the setting and emits the signal, as SetShown(false) would.
    connect(window_, &PreviewWindow::closedByUser, this, [this] {
      workspace_.settings.previewShown = false;
      emit shownChanged(false);
    });
    PlaceBeside(owner_);
  }
  if (window_ != nullptr) {
    window_->setVisible(shown);
    // Called after setVisible, so that shown() holds and Refresh sends a request.
    if (shown) Refresh();
  }
  emit shownChanged(shown);
}

void PreviewFollower::HideWithOwner() {
  if (window_ != nullptr) window_->hide();
}

void PreviewFollower::Refresh() {
  if (shown()) window_->Show(Request());
}

void PreviewFollower::FollowValues(std::optional<SettingsStore> values) {
  values_ = std::move(values);
  Refresh();
}

void PreviewFollower::PlaceBeside(const QWidget* other) {
  if (window_ == nullptr || other == nullptr) return;
  const QRect beside = other->frameGeometry();
  const QScreen* screen = other->screen();
  // Without a screen the room is empty, which skips the edge test below.
  const QRect room = screen != nullptr ? screen->availableGeometry() : QRect();
  const QSize size = window_->frameGeometry().size();
  // Places the window right of the other one, top-aligned; right() is the last pixel column, hence
  // the +1. On a 1000-pixel screen, with a frame ending at 699 and a window 520 wide, x = 708
  // overflows. The window then goes to beside.left() - 8 - 520, but never left of the screen.
  QPoint at(beside.right() + 1 + kGap, beside.top());
  if (!room.isEmpty() && at.x() + size.width() > room.right() + 1) {
    at.setX(std::max(room.left(), beside.left() - kGap - size.width()));
  }
  window_->move(at);
}

void PreviewFollower::DialogOpened(QWidget* dialog) {
  PlaceBeside(dialog);
  if (window_ == nullptr || window_->windowHandle() == nullptr) return;
  // The dialog's own window for as long as it is open, so that the zoom and before/after stay
  // at hand while the values change.
  window_->windowHandle()->setTransientParent(dialog->windowHandle());
}

void PreviewFollower::DialogClosed() {
  if (window_ == nullptr || window_->windowHandle() == nullptr) return;
  window_->windowHandle()->setTransientParent(owner_->windowHandle());
}

std::optional<PreviewRequest> PreviewFollower::Request() const {
  const std::string key = selectedInput_ ? selectedInput_() : std::string();
  // No selected input means no request, and the window then shows its no-file text.
  if (key.empty()) return std::nullopt;
  const Workspace& ws = workspace_;
  PreviewRequest request{values_ ? *values_ : ws.settings, ws.project.state, {}, false, {}};
  // The folder and format as a Convert now would take them.
  ProjectState& state = request.state;
  state.currentOutputFolder =
      ws.form.outputFolders != nullptr
          ? std::string(TrimBlanks(Utf8(ws.form.outputFolders->currentText())))
          : std::string();
  // A chosen folder always ends in '/'.
  if (!state.currentOutputFolder.empty() && !state.currentOutputFolder.ends_with('/')) {
    state.currentOutputFolder += '/';
  }
  state.outputExtension = SelectedOutputExtension(ws.form.outputFormats);
  const auto entry = ws.project.inputs.find(key);
  // A known input brings its shown path and subfolder; an unknown key is used as the path itself.
  request.job = entry != ws.project.inputs.end()
                    ? FileJob{entry->second.ShownPath(key), entry->second.relativeSubfolder, {}}
                    : FileJob{key, {}, {}};
  return request;
}

}  // namespace rondix
