// Signals read as data from a descriptor (signalfd) that a poll loop waits on, instead of
// acted on in a handler. Blocks them in the constructing thread, and threads started later
// inherit the block: make it before starting any.
#pragma once
#include <signal.h>

#include <initializer_list>

namespace rondix {

class SignalReader {
 public:
  explicit SignalReader(std::initializer_list<int> signals);
  // Gives the signals back as they were; one that waits takes its usual effect then.
  ~SignalReader();
  SignalReader(const SignalReader&) = delete;
  SignalReader& operator=(const SignalReader&) = delete;

  // -1 when the signals could not be taken (they keep their usual effect).
  int fd() const { return fd_; }
  // The number of the next signal waiting; 0 when none.
  int Read();

 private:
  sigset_t oldMask_{};
  bool blocked_ = false;
  int fd_ = -1;
};

}  // namespace rondix
