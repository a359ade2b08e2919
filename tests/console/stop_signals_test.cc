// Stop signals when the run cannot stop cleanly: its workers and the stop itself wait in the
// kernel for a file system that does not answer.
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "console/console_fixture.h"
#include "support/frozen_mount.h"

namespace rondix::console_test {
namespace {

using fixture::ReadAll;
using StopSignalsTest = ConsoleTest;

// Waits for a name to appear in a folder, made or renamed there: a latch on what a process
// does.
class NameWatch {
 public:
  explicit NameWatch(const std::string& folder) : folder_(folder) {
    fd_ = inotify_init1(IN_CLOEXEC);
    if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO);
  }
  ~NameWatch() {
    if (fd_ >= 0) close(fd_);
  }
  NameWatch(const NameWatch&) = delete;
  NameWatch& operator=(const NameWatch&) = delete;

  bool WaitFor(const std::string& name) const {
    if (Exists(folder_ + "/" + name)) return true;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n <= 0) return false;
      for (ssize_t at = 0; at < n;) {
        inotify_event event;
        std::memcpy(&event, buffer + at, sizeof event);
        if (event.len != 0 && name == buffer + at + sizeof event) return true;
        at += static_cast<ssize_t>(sizeof event + event.len);
      }
    }
  }

 private:
  std::string folder_;
  int fd_ = -1;
};

// Both workers wait for a mount whose server has stopped; the first SIGTERM ends the report
// and then waits too, removing a temporary file there. The second ends the process at once.
TEST_F(StopSignalsTest, ASecondSignalEndsARunStuckOnAFileSystemThatDoesNotAnswer) {
  fixture::FrozenMount mount(File("frozen"));
  if (!mount.unavailable().empty()) GTEST_SKIP() << mount.unavailable();
  WritePicture("a.tga");
  WritePicture("b.tga");
  const NameWatch watch(scratch_.path());

  Program run({"-q", "-i", "a.tga", "b.tga", "-o", "frozen", "--jobs=2", "--report=run.jsonl"},
              scratch_.path(), xdg_);
  ASSERT_TRUE(mount.WaitUntilFrozen());  // a worker made its file there; nothing answers now
  run.Signal(SIGTERM);
  ASSERT_TRUE(watch.WaitFor("run.jsonl"));  // the first signal was taken
  run.Signal(SIGTERM);
  const ProgramResult& r = run.Finish();
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 128 + SIGTERM) << r.err;
  EXPECT_EQ(ReadAll(File("run.jsonl")).find("\"status\":\"converted\""), std::string::npos);
  EXPECT_NE(ReadAll(File("run.jsonl")).find("\"skipped\":2}"), std::string::npos)
      << ReadAll(File("run.jsonl"));
}

}  // namespace
}  // namespace rondix::console_test
