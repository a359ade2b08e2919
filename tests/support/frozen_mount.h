// A file system that stops answering, as a frozen network mount does: a FUSE mount whose
// server (a child process) answers until the first file is created in it, then stops itself
// with SIGSTOP. Whoever touches the mount afterwards waits in the kernel; since the stopped
// server reads nothing more, those waits end when the process is killed.
//
//   fixture::FrozenMount mount(dir.File("mnt"));
//   if (!mount.unavailable().empty()) GTEST_SKIP() << mount.unavailable();
//   ... start a run that writes into the mount ...
//   mount.WaitUntilFrozen();   // a file was created there, and nothing answers any more
//
// Mounting needs /dev/fuse and the right to mount (root, or a user namespace that has it).
#pragma once
#include <sys/types.h>

#include <string>

namespace rondix::fixture {

class FrozenMount {
 public:
  // Mounts an empty file system at `folder`, which is made when missing.
  explicit FrozenMount(const std::string& folder);
  // Ends the server (which aborts every request still waiting) and takes the mount away.
  ~FrozenMount();
  FrozenMount(const FrozenMount&) = delete;
  FrozenMount& operator=(const FrozenMount&) = delete;

  // Why there is no mount; empty when there is one.
  const std::string& unavailable() const { return unavailable_; }

  // Blocks until the server has answered the first create and stopped. False when it ended
  // instead.
  bool WaitUntilFrozen();

 private:
  std::string folder_;
  std::string unavailable_;
  pid_t server_ = -1;
  bool mounted_ = false;
};

}  // namespace rondix::fixture
