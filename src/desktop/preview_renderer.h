// Renders previews on a worker thread of its own, so the window never waits for a picture;
// the window's thread takes finished looks by a short poll while one is on its way.
// Each request stops the look in hand (at its next step) and replaces any waiting one; only
// the newest look is ever told to the window.
#pragma once
#include <QImage>
#include <QObject>
#include <QSize>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "core/project.h"
#include "core/settings.h"
#include "run/preview.h"
#include "run/run_checks.h"

namespace rondix {

// What one look is made from: copies, so the worker reads nothing the window changes.
struct PreviewRequest {
  SettingsStore settings;
  ProjectState state;  // output folder, format, counter and random value as a run takes them
  FileJob job;
  bool keepBefore = false;  // also the picture as decoded
  QSize fitInto;            // the box the fitted pictures are made for
};

// What the window shows of one look, made on the worker.
struct PreviewPicture {
  uint64_t look = 0;  // Request's number
  Preview::Status status = Preview::Status::kStopped;
  std::string reason;  // kFailed: the file's reason, when the run would have started
  RunProblem problem = RunProblem::None;  // kFailed: why the run would not start
  QImage after, afterFitted;
  QImage before, beforeFitted;  // when asked for
  FileFacts facts;              // output name, final size and depth
};

// Pictures of at least this many pixels tell their progress.
inline constexpr int64_t kHugePreviewPixels = int64_t{1} << 22;

class PreviewRenderer : public QObject {
  Q_OBJECT

 public:
  explicit PreviewRenderer(QObject* parent = nullptr);
  // Stops the look in hand and waits for the worker.
  ~PreviewRenderer() override;

  // Starts a look and returns its number; the newest number is the only one told.
  uint64_t Request(PreviewRequest request);
  uint64_t newest() const { return newest_; }
  // Stops the look in hand and forgets a waiting one: nothing more is told until the next
  // request.
  void Cancel();
  // Frees a picture no longer shown on the worker, so that giving back a huge one's memory
  // never holds the window's thread.
  void Discard(PreviewPicture picture);

  // Runs on the worker as each look starts; for tests, which hold a look there. Set before
  // the first request.
  std::function<void(uint64_t look)> onLookStarted;
  // Pictures of at least this many pixels tell their progress.
  std::atomic<int64_t> hugePixels{kHugePreviewPixels};

 signals:
  // On the window's thread, for the newest look only.
  void progressed(uint64_t look, int done, int total);
  void rendered(const rondix::PreviewPicture& picture);

 private:
  void Poll();
  void Work();
  PreviewPicture Render(const PreviewRequest& request, uint64_t look, std::stop_token stop);

  std::mutex lock_;
  std::condition_variable wake_;
  std::optional<PreviewRequest> waiting_;   // under lock_
  std::vector<PreviewPicture> discarded_;   // under lock_
  std::optional<PreviewPicture> finished_;  // under lock_: the last look, not yet told
  struct Progress {
    uint64_t look = 0;
    int done = 0, total = 0;
  };
  std::optional<Progress> progress_;  // under lock_: the last progress, not yet told
  uint64_t waitingLook_ = 0;          // under lock_
  std::stop_source inHand_;           // under lock_
  bool quit_ = false;                 // under lock_
  uint64_t newest_ = 0;               // the window's thread only
  QTimer poll_;                       // runs while a look is on its way
  std::thread worker_;
};

}  // namespace rondix
