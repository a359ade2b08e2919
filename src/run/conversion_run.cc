#include "run/conversion_run.h"

#include <mutex>

#include "platform/stale_temporaries.h"
#include "run/convert_files.h"

namespace rondix {

ConversionWorker::~ConversionWorker() {
  if (thread.joinable()) thread.join();
}

void StartConversion(RunContext& ctx, ConversionWorker& worker, std::function<void()> onEnded) {
  if (worker.thread.joinable()) worker.thread.join();  // at most one run at a time
  ctx.progress.Reset();
  // Each run clears the folders it writes into of what killed writers left, once each.
  ForgetSweptFolders();
  worker.ended = false;
  worker.tally = {};
  worker.thread = std::thread([&ctx, &worker, onEnded = std::move(onEnded)] {
    worker.tally = ConvertFiles(ctx);
    worker.ended = true;
    if (onEnded) onEnded();
  });
}

bool ConversionEnded(const ConversionWorker& worker) { return worker.ended.load(); }

void StopConversion(ConversionProgress& progress) {
  {
    std::lock_guard<std::mutex> guard(progress.lock);
    progress.running = 0;
  }
  progress.changed.notify_all();
}

void PauseConversion(ConversionProgress& progress) {
  {
    std::lock_guard<std::mutex> guard(progress.lock);
    progress.paused = true;
  }
  progress.changed.notify_all();
}

void ResumeConversion(ConversionProgress& progress) {
  {
    std::lock_guard<std::mutex> guard(progress.lock);
    progress.paused = false;
  }
  progress.changed.notify_all();
}

RunTally FinishConversion(ConversionWorker& worker) {
  if (worker.thread.joinable()) worker.thread.join();
  return worker.tally;
}

RunTally RunConversion(RunContext& ctx) {
  ConversionWorker worker;
  StartConversion(ctx, worker);
  return FinishConversion(worker);
}

}  // namespace rondix
