// The signals that ask a run to stop (SIGINT, SIGTERM, SIGHUP), handed to a thread of their
// own instead of acted on in an asynchronous handler, so the reaction may lock, print and
// remove files like any other code.
//
//   StopSignals stop([&](int signal) { ... AbandonPendingFiles(); ... _exit(128 + signal); });
//
// The first signal gets the reaction, on a thread of its own; every later one ends the process
// at once with 128 + its number, also while that reaction still runs: a reaction stuck in the
// kernel (a file system whose server does not answer) must not keep the process alive.
//
// Two routes to that thread:
// - Blocked (the console): the signals are blocked in the constructing thread, and threads
//   inherit that mask, so create the object before starting any other thread: a thread
//   started earlier could still take a signal and end the process without the reaction.
//   Programs started meanwhile would inherit the block too.
// - Caught (the desktop, which starts other programs and whose toolkit has threads of its
//   own): a handler on every thread passes the signal on through a pipe. No mask changes,
//   and exec() resets a caught signal, so a program started from here takes signals as
//   usual. Interrupted system calls are restarted where the system allows. One object of
//   this route at a time.
#pragma once
#include <signal.h>

#include <atomic>
#include <functional>
#include <thread>

namespace rondix {

class StopSignals {
 public:
  enum class Route { Blocked, Caught };

  // Takes the signals and starts the thread that watches them; the first one's number goes to
  // `onSignal` (called once, on another thread).
  explicit StopSignals(std::function<void(int)> onSignal, Route route = Route::Blocked);
  // Stops the thread and gives the signals back as they were (the constructing thread's
  // mask, or the earlier handlers); a signal that arrives after that takes its usual effect.
  // A reaction under way is waited for, a second signal still ending the process meanwhile.
  // Call from the constructing thread.
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // False when the signals could not be taken (no thread runs; they keep their usual effect).
  bool active() const { return thread_.joinable(); }

 private:
  void Wait();
  bool Catch();
  // The number of the signal that arrived; 0 when none could be read.
  int ReadSignal();
  // Wakes the watching thread, which then looks at ending_ and reacting_.
  void Wake();

  std::function<void(int)> onSignal_;
  Route route_;
  sigset_t oldMask_{};
  struct sigaction oldActions_[3] = {};
  int signalFd_ = -1;  // signalfd (Blocked) or the reading end of the handler's pipe (Caught)
  int wakeFd_ = -1;    // written by the destructor and at the reaction's end
  std::atomic<bool> ending_{false};    // the destructor asks the thread to end
  std::atomic<bool> reacting_{false};  // the first signal's reaction runs
  std::thread thread_;
};

}  // namespace rondix
