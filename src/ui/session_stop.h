// Stop signals in a desktop session. The first SIGINT, SIGTERM or SIGHUP abandons the files
// being written (their older files stay as they were), ends every event loop (a run's window
// then stops the run) and so ends the session as a closed window does, settings saved; the
// session's status is 128 + the signal's number. A second signal ends the process at once.
//
//   SessionStop stop;
//   QApplication app(argc, argv);
//   return RunDesktopSession(process, &stop);
//
// The signals are caught, not blocked (platform/stop_signals.h): the toolkit's threads are
// covered too, and programs the desktop opens (a browser, a viewer) take signals as usual.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>

#include "platform/stop_signals.h"

class QCoreApplication;

namespace rondix {

class SessionStop {
 public:
  // Takes the signals; without `takeSignals` nothing is taken and only Stop() stops.
  explicit SessionStop(bool takeSignals = true);
  ~SessionStop();
  SessionStop(const SessionStop&) = delete;
  SessionStop& operator=(const SessionStop&) = delete;

  // The application whose event loops a stop ends; null when it goes.
  void Attach(QCoreApplication* app);

  // The signal that stopped the session; 0 while none came.
  int signal() const { return signal_.load(); }

  // What a stop signal does; the signal thread calls it, tests call it from any thread.
  void Stop(int signal);

 private:
  std::atomic<int> signal_{0};
  std::mutex lock_;  // guards app_ against its going while a stop posts to it
  QCoreApplication* app_ = nullptr;
  std::unique_ptr<StopSignals> signals_;  // last: its thread ends before the rest goes
};

}  // namespace rondix
