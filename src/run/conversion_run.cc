/*
 * Runs a conversion on one background worker thread, and lets other threads stop, pause and resume
 * it through the shared progress state. Start joins any earlier run, resets the progress and the
 * record of swept folders, then launches convert. The thread stores the tally, then sets ended,
 * then calls onEnded. Stop, pause and resume change progress fields under its lock and wake the
 * waiters on its condition variable. FinishConversion joins and returns the tally.
 */
#include "run/conversion_run.h"

#include <mutex>

#include "platform/stale_temporaries.h"
#include "run/convert_files.h"

namespace rondix {

// Joining here keeps the thread from outliving the worker whose fields it writes.
ConversionWorker::~ConversionWorker() {
  if (thread.joinable()) thread.join();
}

namespace {

void Start(RunContext& ctx, ConversionWorker& worker, std::function<RunTally()> convert,
           std::function<void()> onEnded) {
  if (worker.thread.joinable()) worker.thread.join();  // at most one run at a time
  ctx.progress.Reset();
  // Each run clears the folders it writes into of what killed writers left, once each.
  ForgetSweptFolders();
  worker.ended = false;
  worker.tally = {};
  worker.thread =
      std::thread([&worker, convert = std::move(convert), onEnded = std::move(onEnded)] {
        worker.tally = convert();
        worker.ended = true;
        if (onEnded) onEnded();
      });
}

}  // namespace

void StartConversion(RunContext& ctx, ConversionWorker& worker, std::function<void()> onEnded) {
  Start(
      ctx, worker, [&ctx] { return ConvertFiles(ctx); }, std::move(onEnded));
}

void StartConversion(RunContext& ctx, ConversionWorker& worker, JobFeed& feed,
                     std::function<void()> onEnded) {
  Start(
      ctx, worker, [&ctx, &feed] { return ConvertFiles(ctx, feed); }, std::move(onEnded));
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
