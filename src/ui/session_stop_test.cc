#include "ui/session_stop.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include <gtest/gtest.h>

#include "platform/pending_files.h"

namespace rondix {
namespace {

// In a child process: the first stop signal is kept and abandons the files being written; a
// second one ends the process with 128 + its number.
TEST(SessionStop, TheFirstSignalIsKeptASecondEndsTheProcess) {
  struct Case {
    int signals;
    int status;
  } cases[] = {{1, 0}, {2, 128 + SIGHUP}};
  for (const Case& c : cases) {
    const pid_t pid = fork();
    if (pid == 0) {
      SessionStop stop;
      kill(getpid(), SIGTERM);
      // The signal is kept before the files are abandoned.
      while (!PendingFilesAbandoned()) std::this_thread::yield();
      if (stop.signal() != SIGTERM) _exit(1);
      if (c.signals == 1) _exit(0);
      kill(getpid(), SIGHUP);
      for (;;) pause();  // the signal thread ends the process
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << c.signals;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << c.signals;
  }
}

}  // namespace
}  // namespace rondix
