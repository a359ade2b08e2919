// Stop signals in a desktop session. The first SIGINT, SIGTERM or SIGHUP abandons the files
// being written (their older files stay as they were), ends every event loop (a run's window
// then stops the run) and so ends the session as a closed window does, settings saved; the
// session's status is 128 + the signal's number. A second signal ends the process at once.
//
//   SessionStop stop;                 // before the application object: see below
//   QApplication app(argc, argv);
//   return RunDesktopSession(process, &stop);
#pragma once
#include <atomic>
#include <memory>
#include <mutex>

#include "platform/stop_signals.h"

class QCoreApplication;

namespace rondix {

class SessionStop {
 public:
  // Takes the signals. Create it before the application object: the toolkit's threads must
  // inherit the blocked signals, or one of them could take a signal and end the process
  // without the reaction. Without `takeSignals` nothing is taken and only Stop() stops.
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
