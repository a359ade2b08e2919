// The modal window of a desktop run: starts the workers (the Workers setting), polls their
// progress every 15 ms, shows the most recently started file, the count and the time left,
// asks before stopping (no new file starts while it asks), and shows the result until the
// user closes it; when files failed it offers their list with the reasons.
#pragma once
#include <QDialog>

#include <optional>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "desktop/status_mailbox.h"
#include "desktop/workspace.h"
#include "run/conversion_run.h"
#include "run/run_context.h"

class QFontMetrics;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace rondix {

// Milliseconds as "hh:mm:ss", with "Nd:" in front from one day on; "00:00:00" below a second.
std::string FormatDuration(int64_t milliseconds);

// The first and last (n - 3) / 2 characters with "..." between, when the text is longer
// than n characters; otherwise the text unchanged.
QString Shorten(const QString& text, int n);

// Time left of a run with many files: the time so far per settled file, times the files
// still to settle; nothing before the first file has settled.
std::optional<int64_t> TimeLeftMs(int64_t elapsedMs, int32_t settled, int32_t total);

inline constexpr int kProgressPollMs = 15;

// What a title bar takes besides the title: the window's icon, its close box and margins.
inline constexpr int kTitleBarRoom = 110;

// The progress window's width: 300 pixels, or wider so that the longest of its titles fits
// the title bar in `titleFont` (title bars mostly draw in bold), as window managers cut a
// title that does not fit ("Conversion co...lete (200/200)").
int ProgressWindowWidth(const QFontMetrics& titleFont, const std::vector<QString>& titles);

class FailedFilesDialog;

class ProgressWindow : public QDialog {
  Q_OBJECT

 public:
  ProgressWindow(Workspace& ctx, const WatermarkFont* font);
  ~ProgressWindow() override;

  // Shows the window, starts the worker and returns when the window has closed.
  void Run();

  // For tests and the main window's look.
  QLabel* fileLabel() const { return fileLabel_; }
  QLabel* timeLabel() const { return timeLabel_; }
  QProgressBar* bar() const { return bar_; }
  QPushButton* okButton() const { return okButton_; }
  // Shown after a run in which files failed; opens their list.
  QPushButton* failedButton() const { return failedButton_; }
  // How many files have failed so far; shown from the first failure on.
  QLabel* failedCount() const { return failedCount_; }
  FailedFilesDialog* failedFilesDialog() const { return failedDialog_; }
  int characterWidth() const { return charWidth_; }
  bool workerActive() const { return workerActive_; }
  // True while the stop question holds the run: no new file starts.
  bool runPaused();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;  // Escape is a close request too
  void showEvent(QShowEvent* event) override;

 private:
  void Poll();
  void CloseRequest();
  void ShowProgress(int32_t started, const std::string& file);
  void ShowTimeLeft(int32_t settled);
  void ShowResult(const RunTally& tally);
  void ShowFailedFiles();
  void ShowFailedCount();
  // The input list takes the statuses the workers reported since the last poll.
  void ShowStatuses();

  Workspace& ctx_;
  ConversionProgress progress_;
  RunContext run_;
  ConversionWorker worker_;
  bool workerActive_ = false;
  int32_t total_ = 0;
  bool timeLine_ = false;
  int32_t lastStarted_ = 0;
  bool stopped_ = false;
  bool closing_ = false;
  bool asking_ = false;  // the stop question is open: the run and the poll wait for the answer
  int charWidth_ = 7;
  int textWidth_ = 280;  // of the file label and the bar, in pixels
  int longestFileText_ = 40;
  int64_t startedAt_ = 0;  // clock at the start of the run
  std::atomic<int32_t> settled_{0};
  std::atomic<int32_t> failed_{0};
  int32_t lastSettled_ = 0;
  std::mutex failuresLock_;            // the workers add, the window reads after the end
  std::vector<std::string> failures_;  // "PATH: reason", in input order
  StatusMailbox statuses_;             // for the input list, taken by the poll

  QLabel* fileLabel_ = nullptr;
  QLabel* timeLabel_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QPushButton* failedButton_ = nullptr;
  QLabel* failedCount_ = nullptr;
  FailedFilesDialog* failedDialog_ = nullptr;
  QTimer* poll_ = nullptr;
};

}  // namespace rondix
