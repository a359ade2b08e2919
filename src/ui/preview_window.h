// The preview window: the selected file as the run would write it, fitted to the window or
// at 100 %, the result or the input as decoded, with the output name, size and depth. It
// asks its renderer for a new look whenever Show is given a new request, and shows only the
// newest one.
#pragma once
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "desktop/preview_renderer.h"
#include "storage/string_table.h"

class QLabel;
class QProgressBar;
class QScrollArea;
class QToolButton;

namespace rondix {

// Draws one picture: fitted into the widget, or whole at 100 % (only the part in view is
// drawn, so a huge picture costs no more than a small one).
class PreviewCanvas : public QWidget {
  Q_OBJECT

 public:
  explicit PreviewCanvas(QWidget* parent = nullptr);
  // `fitted` was made for a box near the widget's size; `whole` is drawn at 100 %.
  void SetPicture(uint64_t look, QImage whole, QImage fitted);
  void SetActualSize(bool actual);
  const QImage& whole() const { return whole_; }
  uint64_t look() const { return look_; }
  QSize sizeHint() const override;

 signals:
  // A look's picture has been drawn on the screen for the first time.
  void painted(uint64_t look);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage whole_, fitted_;
  uint64_t look_ = 0;
  uint64_t paintedLook_ = 0;
  bool actual_ = false;
};

class PreviewWindow : public QWidget {
  Q_OBJECT

 public:
  PreviewWindow(const StringTable& strings, QWidget* parent = nullptr);

  // A new look of `request` (the box to fit is the window's); none for no file.
  void Show(std::optional<PreviewRequest> request);
  // Shown instead of the picture when the run would not start: the warning it would give.
  std::function<std::string(RunProblem problem, const SettingsStore& settings)> problemText;

  PreviewRenderer& renderer() { return renderer_; }
  PreviewCanvas* canvas() const { return canvas_; }
  QLabel* nameLabel() const { return name_; }
  QLabel* factsLabel() const { return facts_; }
  QLabel* messageLabel() const { return message_; }
  QProgressBar* progressBar() const { return progress_; }
  QToolButton* fitButton() const { return fit_; }
  QToolButton* actualSizeButton() const { return actual_; }
  QToolButton* beforeButton() const { return before_; }

 signals:
  // The window was closed (its owner hides it without closing).
  void closedByUser();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Render();
  void Take(const PreviewPicture& picture);
  void ShowPicture();
  QString Tr(std::string_view key) const;

  const StringTable& strings_;
  PreviewRenderer renderer_;
  std::optional<PreviewRequest> request_;
  PreviewPicture shown_;
  std::string beforeOf_;  // the input whose decoded picture shown_ holds
  QScrollArea* scroll_ = nullptr;
  PreviewCanvas* canvas_ = nullptr;
  QToolButton* fit_ = nullptr;
  QToolButton* actual_ = nullptr;
  QToolButton* before_ = nullptr;
  QLabel* name_ = nullptr;
  QLabel* facts_ = nullptr;
  QLabel* message_ = nullptr;
  QProgressBar* progress_ = nullptr;
};

}  // namespace rondix
