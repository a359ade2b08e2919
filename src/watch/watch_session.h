// A watch of the run's inputs: one pass over what is there with --update rules, then each
// TGA file converted once it is complete (written and closed, or moved in) and a quiet time
// has passed since, until SIGINT or SIGTERM. SIGHUP, a lost notice (the kernel's queue ran
// over) and --watch-poll look at everything again with --update rules.
//
// One thread waits on the kernel's notices, the signals and the run's workers. Files go to
// the workers as they become due, joining the batch in hand, so a burst is one run however
// it trickles in; the batch ends once its files are taken and nothing waits for its quiet
// time. Nothing wakes while nothing happens.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "run/run_context.h"

namespace rondix {

struct WatchOptions {
  int64_t quietMillis = 200;  // after a file's last change, before it is converted
  int64_t pollMillis = 0;     // a look at everything this often; 0: never
  bool followLinks = false;   // as the walk of the inputs
};

struct WatchHooks {
  // A line for standard error.
  std::function<void(const std::string&)> note;
  // The first pass is over and every folder is watched.
  std::function<void(size_t folders)> ready;
  // SIGHUP or a lost notice: everything is looked at again.
  std::function<void()> rescanning;
};

struct WatchEnd {
  bool started = false;  // false: the folders could not be watched (said in a note)
  int signal = 0;        // the signal that ended the watch
};

// Watches run.project.state.commandLineInputs and converts with `run`, whose skipUpToDate it
// sets for each batch. run.onSettled is told of every file a batch
// settles, except those a look at everything found up to date after the first; when a
// signal ends the watch, of the files its batch had not begun (unless that batch was such a
// later look) and of those still waiting for their quiet time too, as skipped. A second signal
// abandons the files in hand and ends the process at once, as in a run. Blocks SIGINT,
// SIGTERM and SIGHUP while it runs: call before other threads are started.
WatchEnd RunWatch(RunContext& run, const WatchOptions& options, const WatchHooks& hooks);

}  // namespace rondix
