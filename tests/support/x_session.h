// An X server of the test's own (Xvfb, on a display number it picks itself) with openbox
// managing it, for tests of what only a window manager does: focus, frames, placement,
// maximising. Tests that need it run their windows in child processes (child_test.h) with
// DISPLAY set to display().
//
//   fixture::XSession x;
//   if (!x.missing().empty()) GTEST_SKIP() << x.missing() << " is not installed";
#pragma once
#include <sys/types.h>

#include <string>

namespace rondix::fixture {

class XSession {
 public:
  // Returns once openbox manages the screen, or at once when a program is missing.
  XSession();
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // The program that is not installed ("Xvfb" or "openbox"); empty when both run.
  const std::string& missing() const { return missing_; }
  // ":N"
  const std::string& display() const { return display_; }

 private:
  std::string missing_;
  std::string display_;
  std::string folder_;  // the readiness FIFO
  pid_t server_ = -1;
  pid_t manager_ = -1;
};

}  // namespace rondix::fixture
