/*
 * Shows rendered previews in a scrollable canvas with Fit, Actual Size and Before buttons, a
 * progress bar, the output name, picture facts and a failure message. Show stores a request, and
 * Render hands a copy to the renderer with the viewport size. The renderer's rendered signal comes
 * back to Take, which keeps the decoded before picture across renders of the same input and passes
 * the result on to ShowPicture. PreviewCanvas draws either the whole picture at its own size, for
 * scrolling, or the fitted one centred, and emits painted once per look.
 */
#include "ui/preview_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

#include "core/text.h"

namespace rondix {
namespace {

constexpr QSize kStartSize(520, 460);
const QColor kBackground(96, 96, 96);

QString Qs(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

PreviewCanvas::PreviewCanvas(QWidget* parent) : QWidget(parent) {
  // paintEvent fills its whole rectangle itself, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewCanvas::SetPicture(uint64_t look, QImage whole, QImage fitted) {
  look_ = look;
  whole_ = std::move(whole);
  fitted_ = std::move(fitted);
  updateGeometry();
  // In actual size the canvas takes the whole picture's size, so the scroll area can scroll over
  // it.
  if (actual_) resize(whole_.size());
  update();
}

void PreviewCanvas::SetActualSize(bool actual) {
  actual_ = actual;
  updateGeometry();
  if (actual_) resize(whole_.size());
  update();
}

// An empty hint in fit mode leaves the size to the resizable scroll area.
QSize PreviewCanvas::sizeHint() const { return actual_ ? whole_.size() : QSize(); }

void PreviewCanvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), kBackground);
  if (actual_ && !whole_.isNull()) {
    // Only the part in view, straight from the whole picture.
    const QRect part = event->rect() & whole_.rect();
    painter.drawImage(part.topLeft(), whole_, part);
  } else if (!fitted_.isNull()) {
    QSize size = fitted_.size();
    // The fitted picture is only ever shrunk; a smaller one is drawn at its own size.
    if (size.width() > width() || size.height() > height()) {
      size.scale(this->size(), Qt::KeepAspectRatio);  // the window shrank since the look
    }
    // Centred: a 400 by 300 picture in a 500 by 400 canvas starts at 50,50.
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, fitted_);
  }
  // Emits once per look, and only after a picture was actually drawn for it, never for an empty
  // canvas.
  if (look_ != paintedLook_ && !(whole_.isNull() && fitted_.isNull())) {
    paintedLook_ = look_;
    emit painted(look_);
  }
}

PreviewWindow::PreviewWindow(const StringTable& strings, QWidget* parent)
    : QWidget(parent, Qt::Window), strings_(strings) {
  setWindowTitle(Tr("Preview"));
  resize(kStartSize);

  auto* buttons = new QHBoxLayout;
  auto button = [this, buttons](std::string_view key) {
    auto* b = new QToolButton(this);
    b->setText(Tr(key));
    b->setCheckable(true);
    buttons->addWidget(b);
    return b;
  };
  fit_ = button("Fit");
  actual_ = button("Actual Size");
  before_ = button("Before");
  // Fit and Actual Size exclude each other, while Before toggles on its own.
  fit_->setAutoExclusive(true);
  actual_->setAutoExclusive(true);
  fit_->setChecked(true);
  buttons->addStretch(1);
  progress_ = new QProgressBar(this);
  progress_->setTextVisible(false);
  progress_->setMaximumWidth(160);
  progress_->hide();
  buttons->addWidget(progress_);

  canvas_ = new PreviewCanvas;
  scroll_ = new QScrollArea(this);
  scroll_->setWidget(canvas_);
  scroll_->setWidgetResizable(true);
  scroll_->setAlignment(Qt::AlignCenter);
  name_ = new QLabel(this);
  name_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  facts_ = new QLabel(this);
  message_ = new QLabel(this);
  message_->setWordWrap(true);
  message_->hide();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(scroll_, 1);
  layout->addWidget(message_);
  layout->addWidget(name_);
  layout->addWidget(facts_);

  connect(fit_, &QToolButton::toggled, this, [this](bool fit) {
    scroll_->setWidgetResizable(fit);  // first: a resizable canvas takes the viewport's size
    canvas_->SetActualSize(!fit);
  });
  // The decoded picture is made only while it is asked for.
  connect(before_, &QToolButton::toggled, this, [this](bool before) {
    // Renders again only when the held before picture belongs to another input; otherwise the held
    // one is shown at once.
    if (before && request_ && beforeOf_ != request_->job.inputPath) {
      Render();
    } else {
      ShowPicture();
    }
  });
  connect(&renderer_, &PreviewRenderer::progressed, this, [this](uint64_t, int done, int total) {
    progress_->setRange(0, total);
    progress_->setValue(done);
    progress_->show();
  });
  connect(&renderer_, &PreviewRenderer::rendered, this,
          [this](const PreviewPicture& picture) { Take(picture); });
}

QString PreviewWindow::Tr(std::string_view key) const {
  return Qs(strings_.GetText("Preview", key));
}

void PreviewWindow::Show(std::optional<PreviewRequest> request) {
  request_ = std::move(request);
  // With no input, any render in flight is cancelled and the held pictures are dropped, so nothing
  // stale stays on screen.
  if (!request_) {
    renderer_.Cancel();
    shown_ = {};
    beforeOf_.clear();
    progress_->hide();
    ShowPicture();
    message_->setText(Tr("No File"));
    message_->show();
    return;
  }
  Render();
}

void PreviewWindow::Render() {
  if (!request_) return;
  PreviewRequest request = *request_;
  // Asks for the decoded before picture only when Before is on and none is held for this input.
  request.keepBefore = before_->isChecked() && beforeOf_ != request.job.inputPath;
  request.fitInto = scroll_->viewport()->size();
  renderer_.Request(std::move(request));
}

void PreviewWindow::Take(const PreviewPicture& picture) {
  progress_->hide();
  // A picture arriving after Show with no request is dropped.
  if (!request_) return;
  const bool hadBefore = !picture.before.isNull();
  // The held before pictures are copied out first, because the exchange replaces them with the new
  // picture's.
  QImage before = shown_.before, beforeFitted = shown_.beforeFitted;
  PreviewPicture old = std::exchange(shown_, picture);
  // There are three cases. If the picture brought a before image, that image now belongs to this
  // input. If it brought none but the input is unchanged, the held one goes back in. Otherwise the
  // input changed and no before image is held.
  if (hadBefore) {
    beforeOf_ = request_->job.inputPath;
  } else if (beforeOf_ == request_->job.inputPath) {
    // The input is the same: its decoded picture still is.
    shown_.before = std::move(before);
    shown_.beforeFitted = std::move(beforeFitted);
  } else {
    beforeOf_.clear();
  }
  ShowPicture();
  // The canvas holds the new pictures now, so the old ones are the last references.
  renderer_.Discard(std::move(old));
}

void PreviewWindow::ShowPicture() {
  const PreviewPicture& p = shown_;
  const bool before = before_->isChecked();
  canvas_->SetPicture(p.look, before ? p.before : p.after, before ? p.beforeFitted : p.afterFitted);
  const bool ready = p.status == Preview::Status::kReady;
  name_->setText(Qs(p.facts.outputPath));
  facts_->setText(
      ready ? Qs(Substitute(strings_.GetText("Preview", "Picture Facts"),
                            std::to_string(p.facts.finalWidth), std::to_string(p.facts.finalHeight),
                            std::to_string(p.facts.targetBitsPerPixel), {}))
            : QString());
  if (p.status == Preview::Status::kFailed) {
    // Uses the workspace's problem wording when there is a known problem, a hook and a request,
    // and otherwise the renderer's own reason.
    const std::string reason = p.problem != RunProblem::None && problemText && request_
                                   ? problemText(p.problem, request_->settings)
                                   : p.reason;
    message_->setText(
        Qs(Substitute(strings_.GetText("Preview", "Not Converted"), reason, {}, {}, {})));
    message_->show();
  } else {
    message_->hide();
  }
}

void PreviewWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  // Only an accepted close tells the follower; hide(), as used by HideWithOwner, sends no close
  // event.
  if (event->isAccepted()) emit closedByUser();
}

}  // namespace rondix
