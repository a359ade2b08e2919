// Holding the program's file writers at a known point, for tests that stop, kill or question
// a run while a file is being written: every writer whose content is complete but not yet in
// place announces itself and waits to be released (platform/atomic_file.h). Works for writers
// in this process and in child processes started while the object lives.
//
//   fixture::WriteHold hold(dir.path());
//   ... start the run ...
//   hold.WaitUntilReached();   // a writer is there now, and stays there
//   ... signal it, kill it, ask the stop question ...
//   hold.Release();            // lets that one writer go on
//   hold.ReleaseForGood();     // ... or that one and every later one
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace rondix::fixture {

class WriteHold {
 public:
  // The two FIFOs live in `folder`.
  explicit WriteHold(const std::string& folder) : prefix_(folder + "/write-hold") {
    mkfifo((prefix_ + ".reached").c_str(), 0600);
    mkfifo((prefix_ + ".release").c_str(), 0600);
    setenv("RONDIX_TEST_HOLD_WRITE", prefix_.c_str(), 1);
  }
  ~WriteHold() { unsetenv("RONDIX_TEST_HOLD_WRITE"); }
  WriteHold(const WriteHold&) = delete;
  WriteHold& operator=(const WriteHold&) = delete;

  // Blocks until a writer has reached the hold point. False when the FIFO cannot be read.
  bool WaitUntilReached() const {
    const int fd = open((prefix_ + ".reached").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char byte = 0;
    const bool got = read(fd, &byte, 1) == 1;
    close(fd);
    return got;
  }

  // Lets the writer that waits at the hold point go on (blocks until one waits).
  void Release() const {
    const int fd = open((prefix_ + ".release").c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    const char byte = 'g';
    [[maybe_unused]] ssize_t n = write(fd, &byte, 1);
    close(fd);
  }

  // Lets the writer that waits at the hold point go on (blocks until one waits), and every
  // later writer pass without holding: the FIFOs are gone before it is let go.
  void ReleaseForGood() const {
    const int fd = open((prefix_ + ".release").c_str(), O_WRONLY | O_CLOEXEC);
    unlink((prefix_ + ".reached").c_str());
    unlink((prefix_ + ".release").c_str());
    if (fd < 0) return;
    const char byte = 'g';
    [[maybe_unused]] ssize_t n = write(fd, &byte, 1);
    close(fd);
  }

 private:
  std::string prefix_;
};

}  // namespace rondix::fixture
