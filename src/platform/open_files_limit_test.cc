#include "platform/open_files_limit.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace rondix {
namespace {

TEST(DescriptorsLeft, TheSoftLimitLessTheOpenOnes) {
  const size_t before = DescriptorsLeft();
  const int a = dup(0);
  const int b = dup(0);
  ASSERT_GE(b, 0);
  EXPECT_EQ(DescriptorsLeft(), before - 2);
  close(a);
  close(b);
  EXPECT_EQ(DescriptorsLeft(), before);
}

// In a child, whose limits are its own: a soft limit of 64 is raised to the hard one, and put
// back for a program started from there.
TEST(OpenFilesLimit, TheSoftLimitIsRaisedToTheHardOneAndPutBackForOtherPrograms) {
  const pid_t pid = fork();
  if (pid == 0) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max <= 64) _exit(0);  // nothing to raise
    limit.rlim_cur = 64;
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(1);
    const size_t left = DescriptorsLeft();
    if (left == 0 || left >= 64) _exit(2);
    RaiseOpenFilesLimit();
    rlimit raised{};
    getrlimit(RLIMIT_NOFILE, &raised);
    if (raised.rlim_cur <= 64 || raised.rlim_max != limit.rlim_max) _exit(3);
    if (limit.rlim_max != RLIM_INFINITY && raised.rlim_cur != limit.rlim_max) _exit(4);
    if (DescriptorsLeft() != left + (raised.rlim_cur - 64)) _exit(5);
    RestoreOpenFilesLimit();
    rlimit restored{};
    getrlimit(RLIMIT_NOFILE, &restored);
    _exit(restored.rlim_cur == 64 ? 0 : 6);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace rondix
