// The signals that ask a run to stop (SIGINT, SIGTERM, SIGHUP), taken by a thread of their
// own instead of an asynchronous handler, so the reaction may lock, print and remove files
// like any other code.
//
//   StopSignals stop([&](int signal) { ... AbandonPendingFiles(); ... _exit(128 + signal); });
//
// The signals are blocked in the constructing thread, and threads inherit that mask, so
// create the object before starting any other thread: a thread started earlier could still
// take a signal and end the process without the reaction.
#pragma once
#include <signal.h>

#include <functional>
#include <thread>

namespace rondix {

class StopSignals {
 public:
  // Blocks the signals and starts the thread that calls `onSignal` with each signal's
  // number, one call at a time, in the order they arrive.
  explicit StopSignals(std::function<void(int)> onSignal);
  // Stops the thread and restores the mask the constructing thread had; a signal that
  // arrives after that takes its usual effect. Call from the constructing thread.
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // False when the signals could not be taken (no thread runs; they keep their usual effect).
  bool active() const { return thread_.joinable(); }

 private:
  void Wait();

  std::function<void(int)> onSignal_;
  sigset_t oldMask_{};
  int signalFd_ = -1;
  int wakeFd_ = -1;  // written by the destructor to end the thread
  std::thread thread_;
};

}  // namespace rondix
