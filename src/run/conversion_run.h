// Starting, stopping and waiting for the worker of a run; shared by the console run and the
// desktop progress window.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "run/file_outcome.h"
#include "run/job_feed.h"
#include "run/run_context.h"

namespace rondix {

// The worker thread of one run. The RunContext given to StartConversion must outlive it.
struct ConversionWorker {
  std::thread thread;
  std::atomic<bool> ended{false};
  RunTally tally;  // the run's outcome, written by the thread before `ended`

  ConversionWorker() = default;
  ConversionWorker(const ConversionWorker&) = delete;
  ConversionWorker& operator=(const ConversionWorker&) = delete;
  // A worker still running is waited for, never abandoned with the context it uses.
  ~ConversionWorker();
};

// Resets ctx.progress (nothing started, running 1) and starts ConvertFiles on a new thread.
// The driver has filled the InputList and the run fields of ProjectState before. `onEnded`
// is called on that thread once the tally is there, for drivers that wait on something else.
void StartConversion(RunContext& ctx, ConversionWorker& worker, std::function<void()> onEnded = {});
// The same over the files of `feed` (convert_files.h), which must outlive the run.
void StartConversion(RunContext& ctx, ConversionWorker& worker, JobFeed& feed,
                     std::function<void()> onEnded = {});

// True once ConvertFiles has returned; for drivers that poll.
bool ConversionEnded(const ConversionWorker& worker);

// Asks the workers to stop after the files they are working on.
void StopConversion(ConversionProgress& progress);

// While paused, the files in hand go on to their end and no new file starts; a stop ends
// the pause too.
void PauseConversion(ConversionProgress& progress);
void ResumeConversion(ConversionProgress& progress);

// Waits for the worker to end and returns the run's final tally.
RunTally FinishConversion(ConversionWorker& worker);

// Start and wait: the blocking run of the console.
RunTally RunConversion(RunContext& ctx);

}  // namespace rondix
