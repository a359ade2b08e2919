#include "desktop/preview_renderer.h"

#include <utility>

#include "desktop/preview_picture.h"
#include "overlay/linked_steps.h"
#include "run/run_checks.h"

namespace rondix {

PreviewRenderer::PreviewRenderer(QObject* parent) : QObject(parent), worker_([this] { Work(); }) {}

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
  const uint64_t look = ++newest_;
  {
    std::lock_guard<std::mutex> guard(lock_);
    inHand_.request_stop();
    waiting_ = std::move(request);
    waitingLook_ = look;
  }
  wake_.notify_all();
  return look;
}

void PreviewRenderer::Cancel() {
  ++newest_;
  std::lock_guard<std::mutex> guard(lock_);
  inHand_.request_stop();
  waiting_.reset();
}

void PreviewRenderer::Work() {
  for (;;) {
    PreviewRequest request;
    uint64_t look = 0;
    std::stop_token stop;
    {
      std::unique_lock<std::mutex> guard(lock_);
      wake_.wait(guard, [this] { return quit_ || waiting_.has_value(); });
      if (quit_) return;
      request = std::move(*waiting_);
      waiting_.reset();
      look = waitingLook_;
      inHand_ = std::stop_source();
      stop = inHand_.get_token();
    }
    if (onLookStarted) onLookStarted(look);
    PreviewPicture picture = Render(request, look, stop);
    if (stop.stop_requested()) continue;
    // Told on the window's thread; a look that a newer one replaced meanwhile is dropped there.
    QMetaObject::invokeMethod(
        this,
        [this, picture = std::move(picture)] {
          if (picture.look == newest_) emit rendered(picture);
        },
        Qt::QueuedConnection);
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
    huge = int64_t{width} * height >= hugePixels;
  };
  hooks.progress = [this, look, &huge](size_t done, size_t total) {
    if (!huge) return;
    QMetaObject::invokeMethod(
        this,
        [this, look, done, total] {
          if (look == newest_)
            emit progressed(look, static_cast<int>(done), static_cast<int>(total));
        },
        Qt::QueuedConnection);
  };
  Preview preview = RenderPreview(ctx, request.job, hooks);
  picture.status = preview.status;
  picture.reason = std::move(preview.reason);
  picture.facts = std::move(preview.facts);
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
