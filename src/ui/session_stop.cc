#include "ui/session_stop.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cstdlib>

#include "platform/pending_files.h"

namespace rondix {

SessionStop::SessionStop(bool takeSignals) {
  if (takeSignals) {
    signals_ = std::make_unique<StopSignals>([this](int number) { Stop(number); },
                                             StopSignals::Route::Caught);
  }
}

SessionStop::~SessionStop() { signals_.reset(); }

void SessionStop::Attach(QCoreApplication* app) {
  std::lock_guard<std::mutex> guard(lock_);
  app_ = app;
}

void SessionStop::Stop(int number) {
  int none = 0;
  const bool first = signal_.compare_exchange_strong(none, number);
  // The files in hand never reach their names, whether the session waits or not.
  AbandonPendingFiles();
  if (!first) std::_Exit(128 + number);  // asked twice: no more waiting for the run
  std::lock_guard<std::mutex> guard(lock_);
  if (app_ == nullptr) return;
  // Every loop, also a modal window's, ends; closing windows instead would ask questions.
  QMetaObject::invokeMethod(
      app_, [number] { QCoreApplication::exit(128 + number); }, Qt::QueuedConnection);
}

}  // namespace rondix
