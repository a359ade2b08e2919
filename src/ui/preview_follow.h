// Keeps the preview window on what the main window shows: the selected input, the output
// folder and format, and the settings, or the preferences dialog's values while it is open.
// The window and its worker are made the first time the preview is shown.
#pragma once
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>

#include "core/settings.h"
#include "desktop/workspace.h"
#include "ui/preview_window.h"

namespace rondix {

class PreviewFollower : public QObject {
  Q_OBJECT

 public:
  // `selectedInput` gives the InputList key or path of the file to show; empty for none.
  PreviewFollower(Workspace& workspace, QWidget* owner, std::function<std::string()> selectedInput);
  ~PreviewFollower() override;

  // Shows or hides the window and remembers it in SettingsStore::previewShown.
  void SetShown(bool shown);
  bool shown() const;
  // A new look, when the window is shown.
  void Refresh();
  // Follows `values` (the dialog's) instead of the stored settings; none goes back to them.
  void FollowValues(std::optional<SettingsStore> values);
  // Puts the window beside `other` (the preferences dialog), right of it where it fits.
  void PlaceBeside(const QWidget* other);
  // While the modal `dialog` is open the window is placed beside it and stays usable: a modal
  // dialog blocks every window that is not its own.
  void DialogOpened(QWidget* dialog);
  void DialogClosed();
  // Hides the window without changing the setting (the main window is closing).
  void HideWithOwner();

  PreviewWindow* window() const { return window_; }

 signals:
  void shownChanged(bool shown);

 private:
  std::optional<PreviewRequest> Request() const;

  Workspace& workspace_;
  QWidget* owner_;
  std::function<std::string()> selectedInput_;
  std::optional<SettingsStore> values_;
  QPointer<PreviewWindow> window_;  // the owner's child
};

}  // namespace rondix
