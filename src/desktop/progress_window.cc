#include "desktop/progress_window.h"

#include "desktop/failed_files.h"
#include "desktop/input_list_model.h"
#include "overlay/linked_steps.h"
#include "platform/clock.h"
#include "platform/processors.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace rondix {
namespace {

constexpr int kMinWidth = 300;
constexpr int kMargin = 10;

std::string TwoDigits(int64_t value) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(value));
  return buffer;
}

}  // namespace

std::string FormatDuration(int64_t milliseconds) {
  if (milliseconds < 1000) return "00:00:00";
  int64_t s = milliseconds / 1000;
  int64_t m = 0, h = 0, d = 0;
  if (s >= 60) {
    m = s / 60;
    s %= 60;
    if (m >= 60) {
      h = m / 60;
      m %= 60;
      if (h >= 24) {
        d = h / 24;
        h %= 24;
      }
    }
  }
  std::string text = TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
  if (d > 0) text = std::to_string(d) + "d:" + text;
  return text;
}

std::optional<int64_t> TimeLeftMs(int64_t elapsedMs, int32_t settled, int32_t total) {
  if (settled <= 0) return std::nullopt;
  // Divided first: an elapsed time of years times millions of files still fits.
  const int64_t left = std::max(total - settled, 0);
  return elapsedMs / settled * left + elapsedMs % settled * left / settled;
}

QString Shorten(const QString& text, int n) {
  // Counted in characters, not UTF-16 units, so a character is never cut in half.
  const QList<uint> chars = text.toUcs4();
  if (chars.isEmpty() || chars.size() <= n) return text;
  const qsizetype k = std::max(0, (n - 3) / 2);
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), k) +
         QStringLiteral("...") +
         QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData() + chars.size() - k),
                           k);
}

int ProgressWindowWidth(const QFontMetrics& titleFont, const std::vector<QString>& titles) {
  int widest = 0;
  for (const QString& title : titles) widest = std::max(widest, titleFont.horizontalAdvance(title));
  return std::max(kMinWidth, widest + kTitleBarRoom);
}

ProgressWindow::ProgressWindow(Workspace& ctx, const WatermarkFont* font)
    : QDialog(ctx.form.window, kFixedDialogFlags),
      ctx_(ctx),
      run_{ctx.settings, ctx.project, progress_, font, {}} {
  run_.overlays = &LinkedOverlaySteps();
  // The Workers setting, as the console's --jobs.
  run_.choices.jobs =
      ctx.settings.workers > 0 ? ctx.settings.workers : OnlineProcessors(kMaxDesktopWorkers);
  // Inputs from a folder keep their subfolders below the output.
  run_.choices.createSubfolders = true;
  run_.choices.skipUpToDate = ctx.settings.skipUpToDate;
  run_.onSettled = [this](const FileOutcome& file, const RunTally& tally) {
    if (!file.written && !file.upToDate) {
      std::lock_guard<std::mutex> guard(failuresLock_);
      failures_.push_back(file.facts.inputPath + ": " + file.reason);
    }
    failed_ = tally.failed;
    settled_ = tally.settled;
    if (ctx_.form.inputList != nullptr) {
      statuses_.Post(
          {file.facts.inputPath, StatusOfOutcome(file.written, file.upToDate), file.reason});
    }
  };
  // Every file in hand is marked, whichever of them the window shows.
  if (ctx_.form.inputList != nullptr) {
    run_.onStarted = [this](const std::string& path) {
      statuses_.Post({path, InputStatus::Converting, {}});
    };
  }
  if (ctx_.onRunPrepared) ctx_.onRunPrepared(run_);
  total_ = static_cast<int32_t>(ctx.project.inputs.size());
  timeLine_ = total_ > 4;

  setWindowTitle(QStr(Text(ctx, "Dialog", "Convert Progress")));
  setWindowModality(Qt::ApplicationModal);  // the main window takes no input meanwhile
  const std::string count = Substitute(Text(ctx, "Msg", "Progress"), std::to_string(total_),
                                       std::to_string(total_), {}, {});
  QFont bold = this->font();
  bold.setBold(true);
  const int width = ProgressWindowWidth(
      QFontMetrics(bold), {QStr(Text(ctx, "Dialog", "Convert Progress") + " " + count),
                           QStr(Text(ctx, "Msg", "Conversion complete") + " " + count),
                           QStr(Text(ctx, "Msg", "Conversion is not complete") + " " + count)});
  textWidth_ = width - 2 * kMargin;
  setFixedSize(width, 130);

  fileLabel_ = new QLabel(this);
  fileLabel_->setGeometry(kMargin, 13, textWidth_, 20);
  timeLabel_ = new QLabel(this);
  timeLabel_->setGeometry(kMargin, 33, textWidth_, 20);
  timeLabel_->setText(QStr(Substitute(Text(ctx, "Dialog", "Time Remaining"),
                                      Text(ctx, "Dialog", "Time Unknown"), {}, {}, {})));
  bar_ = new QProgressBar(this);
  bar_->setGeometry(kMargin, 60, textWidth_, 20);
  bar_->setRange(0, total_ + 1);
  bar_->setValue(0);
  bar_->setTextVisible(false);
  okButton_ = new QPushButton(QStr(Text(ctx, "Dialog", "OK")), this);
  okButton_->setGeometry((width - 80) / 2, 95, 80, 25);
  okButton_->setDefault(true);
  okButton_->setEnabled(false);
  failedButton_ = new QPushButton(QStr(Text(ctx, "Desktop", "Failed Files")), this);
  failedButton_->setGeometry(width - 100, 95, 90, 25);
  failedButton_->setAutoDefault(false);
  failedButton_->hide();
  failedCount_ = new QLabel(this);
  failedCount_->setGeometry(10, 95, 95, 25);
  failedCount_->hide();
  if (!timeLine_) {
    timeLabel_->hide();
    bar_->move(10, 50);
  }

  const int measured =
      QFontMetrics(this->font()).horizontalAdvance(QStringLiteral("abc123:\\-")) / 9;
  if (measured > 0) charWidth_ = measured;
  longestFileText_ = textWidth_ / charWidth_;

  poll_ = new QTimer(this);
  poll_->setInterval(kProgressPollMs);
  connect(poll_, &QTimer::timeout, this, &ProgressWindow::Poll);
  connect(failedButton_, &QPushButton::clicked, this, &ProgressWindow::ShowFailedFiles);
  connect(okButton_, &QPushButton::clicked, this, [this] {
    if (!workerActive_) {
      closing_ = true;
      done(0);
    }
  });
}

ProgressWindow::~ProgressWindow() {
  if (workerActive_) {
    StopConversion(progress_);
    FinishConversion(worker_);
  }
}

void ProgressWindow::Run() {
  startedAt_ = MonotonicNow(ctx_.clock);
  StartConversion(run_, worker_);
  workerActive_ = true;
  poll_->start();
  exec();
  poll_->stop();
  ShowStatuses();
  if (workerActive_) {
    // Closed after the worker ended but before the poll saw it (nothing left to show), or a
    // stop signal ended every event loop (no new file starts).
    StopConversion(progress_);
    FinishConversion(worker_);
    workerActive_ = false;
  }
  if (ctx_.form.window != nullptr) ctx_.form.window->activateWindow();
}

void ProgressWindow::Poll() {
  ShowStatuses();  // while the question is open too: the files in hand still end
  if (asking_ || !workerActive_) return;
  if (!ConversionEnded(worker_)) {
    int32_t started = 0;
    std::string file;
    {
      std::lock_guard<std::mutex> guard(progress_.lock);
      started = progress_.filesStarted;
      if (started > lastStarted_) {  // the path is copied only when it is shown
        file = progress_.currentFile;
      }
    }
    ShowFailedCount();
    if (started > lastStarted_) {
      ShowProgress(started, file);
    } else if (timeLine_ && settled_.load() != lastSettled_) {
      ShowTimeLeft(settled_.load());
    }
    return;
  }
  workerActive_ = false;
  ShowResult(FinishConversion(worker_));  // joins the thread that has already returned
  ShowFailedCount();
}

void ProgressWindow::ShowStatuses() {
  if (InputListModel* list = ctx_.form.inputList) ApplyStatusChanges(*list, statuses_.Take());
}

void ProgressWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Escape stops only in the window that has the keyboard: it is taken at once, not left to
  // the window manager's guess.
  activateWindow();
}

void ProgressWindow::ShowFailedCount() {
  const int32_t failed = failed_.load();
  if (failed == 0) return;
  failedCount_->setText(
      QStr(Substitute(Text(ctx_, "Desktop", "Failed so far"), std::to_string(failed), {}, {}, {})));
  failedCount_->show();
}

void ProgressWindow::ShowProgress(int32_t started, const std::string& file) {
  lastStarted_ = started;
  setWindowTitle(QStr(Text(ctx_, "Dialog", "Convert Progress") + " " +
                      Substitute(Text(ctx_, "Msg", "Progress"), std::to_string(started),
                                 std::to_string(total_), {}, {})));
  QString shown = QStr(file);
  if (shown.toUcs4().size() * charWidth_ > textWidth_) shown = Shorten(shown, longestFileText_);
  fileLabel_->setText(shown);
  // Files convert side by side, so one file's time says little about the rest: the time
  // left follows the pace of the whole run.
  if (timeLine_) ShowTimeLeft(settled_.load());
  bar_->setValue(started);
}

void ProgressWindow::ShowTimeLeft(int32_t settled) {
  lastSettled_ = settled;
  const int64_t now = MonotonicNow(ctx_.clock);
  const std::optional<int64_t> left = TimeLeftMs(now - startedAt_, settled, total_);
  if (!left) return;
  timeLabel_->setText(
      QStr(Substitute(Text(ctx_, "Dialog", "Time Remaining"), FormatDuration(*left), {}, {}, {})));
}

void ProgressWindow::ShowResult(const RunTally& tally) {
  ShowStatuses();  // the last outcomes, told after the poll's last look
  {
    std::lock_guard<std::mutex> guard(progress_.lock);
    // A file that ends between two polls is still counted in the final title.
    lastStarted_ = std::max(lastStarted_, progress_.filesStarted);
  }
  const std::string count = Substitute(Text(ctx_, "Msg", "Progress"), std::to_string(lastStarted_),
                                       std::to_string(total_), {}, {});
  if (stopped_) {
    const std::string stoppedText = Text(ctx_, "Msg", "Conversion is not complete");
    SetStatus(ctx_, stoppedText);
    setWindowTitle(QStr(stoppedText + " " + count));
    fileLabel_->setText(QStr(stoppedText));
    // What was done, not the estimate from before the question: nothing more will run.
    bar_->setValue(settled_.load());
    timeLabel_->setText(
        QStr(Substitute(Text(ctx_, "Dialog", "Time Remaining"), "00:00:00", {}, {}, {})));
  } else {
    const std::string complete = Text(ctx_, "Msg", "Conversion complete");
    setWindowTitle(QStr(complete + " " + count));
    fileLabel_->setText(
        QStr(Substitute(Text(ctx_, "Msg", "Files converted"), std::to_string(tally.written),
                        std::to_string(total_), {}, {})));
    timeLabel_->setText(
        QStr(Substitute(Text(ctx_, "Dialog", "Time Remaining"), "00:00:00", {}, {}, {})));
    bar_->setValue(total_ + 1);
    if (tally.upToDate > 0) {
      // Files left alone are no failure: said beside the converted count, as the console
      // says it, and where the time left was.
      const std::string upToDate = Substitute(Text(ctx_, "Desktop", "Files up to date"),
                                              std::to_string(tally.upToDate), {}, {}, {});
      SetStatus(ctx_, complete + ". " + upToDate);
      timeLabel_->setText(QStr(upToDate));
      if (!timeLine_) {
        timeLabel_->show();
        bar_->move(kMargin, 60);
      }
    } else {
      SetStatus(ctx_, complete);
    }
  }
  okButton_->setEnabled(true);
  okButton_->setFocus();
  std::lock_guard<std::mutex> guard(failuresLock_);  // the workers have ended; for the reader
  failedButton_->setVisible(!failures_.empty());
}

bool ProgressWindow::runPaused() {
  std::lock_guard<std::mutex> guard(progress_.lock);
  return progress_.paused;
}

void ProgressWindow::ShowFailedFiles() {
  if (failedDialog_ == nullptr) {
    std::lock_guard<std::mutex> guard(failuresLock_);
    failedDialog_ = new FailedFilesDialog(this, ctx_.strings, failures_);
  }
  failedDialog_->open();  // over the progress window only
}

void ProgressWindow::CloseRequest() {
  // A close asked for while the question is open is that same question, not a second one
  // whose answer would let the run go on under the first.
  if (closing_ || asking_) return;
  if (workerActive_ && !ConversionEnded(worker_)) {
    // While the question is open the files in hand finish and no new one starts; the
    // workers take no lock the question needs.
    PauseConversion(progress_);
    asking_ = true;
    const bool stop =
        ctx_.dialogs.question && ctx_.dialogs.question(this, Text(ctx_, "Msg", "Warning"),
                                                       Text(ctx_, "Msg", "Ask break conversion"));
    asking_ = false;
    if (stop) {
      stopped_ = true;
      StopConversion(progress_);
    } else {
      ResumeConversion(progress_);
    }
    return;
  }
  closing_ = true;
  done(0);
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
  event->ignore();  // only CloseRequest decides
  CloseRequest();
}

void ProgressWindow::reject() { CloseRequest(); }

}  // namespace rondix
