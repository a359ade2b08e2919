/*
 * Blocks the given signals in the calling thread and opens a non-blocking signalfd for them, so a
 * poll loop reads them as data; the destructor closes it and restores the saved mask.
 */
#include "platform/signal_reader.h"

#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace rondix {

SignalReader::SignalReader(std::initializer_list<int> signals) {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : signals) sigaddset(&set, signal);
  if (pthread_sigmask(SIG_BLOCK, &set, &oldMask_) != 0) return;
  blocked_ = true;
  fd_ = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
  if (fd_ < 0) {
    // Without a descriptor nothing could read the blocked signals, so the saved mask comes back at
    // once.
    pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
    blocked_ = false;
  }
}

SignalReader::~SignalReader() {
  if (fd_ >= 0) close(fd_);
  if (blocked_) pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
}

int SignalReader::Read() {
  signalfd_siginfo info{};
  const ssize_t n = read(fd_, &info, sizeof info);
  // A short or failed read, such as EAGAIN when no signal waits on the non-blocking descriptor,
  // gives 0.
  return n == static_cast<ssize_t>(sizeof info) ? static_cast<int>(info.ssi_signo) : 0;
}

}  // namespace rondix
