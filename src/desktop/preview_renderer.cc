/*
 * Renders previews on one worker thread and passes results back to the window's thread through
 * fields guarded by one mutex. Request, Cancel and Discard run on the window's thread: they fill
 * waiting_ or discarded_, wake the worker, and stop the render in hand through inHand_. Work takes
 * the waiting request, renders it with Render and leaves the result in finished_. Poll, driven by
 * the timer, swaps out finished_ and progress_ and emits them only when their look equals newest_.
 */
#include "desktop/preview_renderer.h"

#include <utility>

#include "desktop/preview_picture.h"
#include "overlay/linked_steps.h"
#include "run/run_checks.h"

namespace rondix {
namespace {

// How often the window looks for a finished look while one is on its way. The worker hands
// looks over under a lock and posts no event: ThreadSanitizer sees that hand-over, and a fast
// run of changes cannot pile events up behind the window's own.
constexpr int kPollMs = 4;

}  // namespace

// worker_ is the last member declared, so every other member is built before Work starts.
PreviewRenderer::PreviewRenderer(QObject* parent) : QObject(parent), worker_([this] { Work(); }) {
  poll_.setInterval(kPollMs);
  connect(&poll_, &QTimer::timeout, this, &PreviewRenderer::Poll);
}

// The flag and the stop are set together under the lock, so Work ends its render early and returns
// at its next wait instead of taking another request.
PreviewRenderer::~PreviewRenderer() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    quit_ = true;
    inHand_.request_stop();
  }
  wake_.notify_all();
  worker_.join();
}

uint64_t PreviewRenderer::Request(PreviewRequest request) {
  // newest_ rises before the hand-over: with look 1 in hand, a Request makes newest_ 2, so look
  // 1's picture fails Poll's check.
  const uint64_t look = ++newest_;
  {
    std::lock_guard<std::mutex> guard(lock_);
    inHand_.request_stop();
    // A request not yet taken is overwritten, so at most one waits.
    waiting_ = std::move(request);
    waitingLook_ = look;
  }
  wake_.notify_all();
  poll_.start();
  return look;
}

void PreviewRenderer::Cancel() {
  // No look holds this new number, so nothing is emitted until the next Request.
  ++newest_;
  poll_.stop();
  std::lock_guard<std::mutex> guard(lock_);
  inHand_.request_stop();
  waiting_.reset();
}

void PreviewRenderer::Discard(PreviewPicture picture) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    discarded_.push_back(std::move(picture));
  }
  wake_.notify_all();
}

void PreviewRenderer::Work() {
  for (;;) {
    PreviewRequest request;
    uint64_t look = 0;
    std::stop_token stop;
    std::vector<PreviewPicture> discarded;
    {
      std::unique_lock<std::mutex> guard(lock_);
      wake_.wait(guard, [this] { return quit_ || waiting_.has_value() || !discarded_.empty(); });
      discarded.swap(discarded_);
      if (quit_) return;
      if (!waiting_) {
        guard.unlock();
        discarded.clear();  // freed here, not under the lock
        continue;
      }
      request = std::move(*waiting_);
      waiting_.reset();
      look = waitingLook_;
      // Each look gets a fresh stop_source, so a stop requested for an earlier look does not reach
      // this one.
      inHand_ = std::stop_source();
      stop = inHand_.get_token();
    }
    discarded.clear();
    if (onLookStarted) onLookStarted(look);
    PreviewPicture picture = Render(request, look, stop);
    // A stopped look's picture is dropped on the worker.
    if (stop.stop_requested()) continue;
    // Handed over under the lock, where the window's poll takes it.
    {
      std::lock_guard<std::mutex> guard(lock_);
      // A picture Poll has not yet taken is replaced by this newer one.
      finished_ = std::move(picture);
    }
  }
}

void PreviewRenderer::Poll() {
  std::optional<PreviewPicture> picture;
  std::optional<Progress> progress;
  {
    std::lock_guard<std::mutex> guard(lock_);
    picture.swap(finished_);
    progress.swap(progress_);
  }
  // A look that a newer one replaced meanwhile is dropped here.
  if (progress && progress->look == newest_) {
    emit progressed(progress->look, progress->done, progress->total);
  }
  if (picture && picture->look == newest_) {
    poll_.stop();  // the newest look is in: nothing more to wait for
    emit rendered(*picture);
  }
}

PreviewPicture PreviewRenderer::Render(const PreviewRequest& request, uint64_t look,
                                       std::stop_token stop) {
  PreviewPicture picture;
  picture.look = look;
  const OverlaySteps& overlays = LinkedOverlaySteps();
  WatermarkFontHandle font = NoWatermarkFont();
  Project project{request.state, {}};
  ConversionProgress progress;
  RunContext ctx{request.settings, project, progress, nullptr, {}};
  ctx.overlays = &overlays;
  // Settings problems end the look as kFailed before any file is decoded.
  RunProblem problem = CheckResize(request.settings);
  if (problem == RunProblem::None) problem = PrepareWatermark(request.settings, &overlays, font);
  if (problem != RunProblem::None) {
    picture.status = Preview::Status::kFailed;
    picture.problem = problem;
    return picture;
  }
  ctx.font = font.get();

  PreviewHooks hooks;
  hooks.stop = stop;
  hooks.encode = false;
  hooks.keepBefore = request.keepBefore;
  bool huge = false;
  hooks.decoded = [this, &huge](unsigned width, unsigned height) {
    // The product is taken in 64 bits, so 70000 by 70000 cannot overflow; 2048 by 2048 equals the
    // default 1 << 22 and counts as huge.
    huge = int64_t{width} * height >= hugePixels;
  };
  hooks.progress = [this, look, &huge](size_t done, size_t total) {
    if (!huge) return;
    {
      std::lock_guard<std::mutex> guard(lock_);
      // Only the latest stage is kept; Poll may pass over earlier ones.
      progress_ = Progress{look, static_cast<int>(done), static_cast<int>(total)};
    }
  };
  Preview preview = RenderPreview(ctx, request.job, hooks);
  picture.status = preview.status;
  picture.reason = std::move(preview.reason);
  picture.facts = std::move(preview.facts);
  // Only a ready preview gets display pictures; other statuses carry their reason and facts alone.
  if (preview.status != Preview::Status::kReady) return picture;
  picture.after = DisplayImage(preview.after);
  picture.afterFitted = FittedImage(picture.after, request.fitInto);
  if (request.keepBefore) {
    picture.before = DisplayImage(preview.before);
    picture.beforeFitted = FittedImage(picture.before, request.fitInto);
  }
  return picture;
}

}  // namespace rondix
