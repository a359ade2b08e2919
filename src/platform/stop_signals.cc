#include "platform/stop_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <iterator>
#include <mutex>

namespace rondix {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t StopSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kStopSignals) sigaddset(&set, signal);
  return set;
}

// Where the handler of the Caught route writes; -1 while no object of that route lives.
std::atomic<int> caughtPipe{-1};

// The pipe of the Caught route, made once and never closed: a handler still running on
// another thread when an object goes must not write into a descriptor that was reused.
struct CaughtEnds {
  int read = -1;
  int write = -1;
};
CaughtEnds CaughtPipe() {
  static CaughtEnds ends;
  static std::once_flag made;
  std::call_once(made, [] {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) ends = {fds[0], fds[1]};
  });
  return ends;
}

void PassOn(int signal) {
  const int saved = errno;
  const int fd = caughtPipe.load();
  const auto byte = static_cast<unsigned char>(signal);
  if (fd >= 0) [[maybe_unused]]
    ssize_t n = write(fd, &byte, 1);
  errno = saved;
}

}  // namespace

StopSignals::StopSignals(std::function<void(int)> onSignal, Route route)
    : onSignal_(std::move(onSignal)), route_(route) {
  if (route_ == Route::Caught) {
    if (Catch()) thread_ = std::thread([this] { Wait(); });
    return;
  }
  const sigset_t set = StopSet();
  if (pthread_sigmask(SIG_BLOCK, &set, &oldMask_) != 0) return;
  signalFd_ = signalfd(-1, &set, SFD_CLOEXEC);
  wakeFd_ = eventfd(0, EFD_CLOEXEC);
  if (signalFd_ < 0 || wakeFd_ < 0) {
    pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);  // better the usual effect than none
    return;
  }
  thread_ = std::thread([this] { Wait(); });
}

bool StopSignals::Catch() {
  const CaughtEnds ends = CaughtPipe();
  wakeFd_ = eventfd(0, EFD_CLOEXEC);
  int none = -1;
  if (ends.read < 0 || wakeFd_ < 0 || !caughtPipe.compare_exchange_strong(none, ends.write)) {
    return false;
  }
  signalFd_ = ends.read;
  // What reached an earlier object after its end is no signal for this one.
  unsigned char stale[64];
  while (read(signalFd_, stale, sizeof stale) > 0) {
  }
  struct sigaction action {};
  action.sa_handler = &PassOn;
  action.sa_flags = SA_RESTART;
  sigfillset(&action.sa_mask);
  for (size_t i = 0; i < std::size(kStopSignals); ++i) {
    sigaction(kStopSignals[i], &action, &oldActions_[i]);
  }
  return true;
}

StopSignals::~StopSignals() {
  if (route_ == Route::Caught && thread_.joinable()) {
    for (size_t i = 0; i < std::size(kStopSignals); ++i) {
      sigaction(kStopSignals[i], &oldActions_[i], nullptr);
    }
    caughtPipe.store(-1);
  }
  if (thread_.joinable()) {
    ending_.store(true);
    Wake();
    thread_.join();
  }
  if (route_ == Route::Blocked && signalFd_ >= 0) close(signalFd_);
  if (wakeFd_ >= 0) close(wakeFd_);
  if (route_ == Route::Blocked) pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
}

void StopSignals::Wake() {
  const uint64_t one = 1;
  while (write(wakeFd_, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

int StopSignals::ReadSignal() {
  if (route_ == Route::Caught) {
    unsigned char byte = 0;
    return read(signalFd_, &byte, 1) == 1 ? byte : 0;
  }
  signalfd_siginfo info{};
  const ssize_t n = read(signalFd_, &info, sizeof info);
  return n == static_cast<ssize_t>(sizeof info) ? static_cast<int>(info.ssi_signo) : 0;
}

void StopSignals::Wait() {
  std::thread reaction;
  pollfd fds[2] = {{signalFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
  for (;;) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[1].revents != 0) {
      uint64_t count = 0;
      [[maybe_unused]] ssize_t n = read(wakeFd_, &count, sizeof count);
      // Until the reaction is over, a second signal must still be taken.
      if (ending_.load() && !reacting_.load()) break;
      continue;
    }
    const int signal = ReadSignal();
    if (signal == 0) continue;
    // Asked again: whatever the reaction waits for, the process ends now.
    if (reaction.joinable()) _exit(128 + signal);
    reacting_.store(true);
    reaction = std::thread([this, signal] {
      onSignal_(signal);
      reacting_.store(false);
      Wake();
    });
  }
  if (reaction.joinable()) reaction.join();
}

}  // namespace rondix
