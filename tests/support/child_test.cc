#include "support/child_test.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace rondix::fixture {
namespace {

// Not a measure of the test: only a hang is ended, so that it fails instead of holding the
// whole test run.
constexpr unsigned kWatchdogSeconds = 300;

}  // namespace

int RunChildTest(const std::string& test, const std::map<std::string, std::string>& env) {
  // The child's output is shown only when it failed.
  char logName[] = "/tmp/rondix-child-XXXXXX";
  const int log = mkstemp(logName);
  if (log < 0) return -1;
  unlink(logName);
  const pid_t child = fork();
  if (child < 0) {
    close(log);
    return -1;
  }
  if (child == 0) {
    dup2(log, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    const std::string filter = "--gtest_filter=" + test;
    execl("/proc/self/exe", "child-test", filter.c_str(), "--gtest_also_run_disabled_tests",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  const pid_t watchdog = fork();
  if (watchdog == 0) {
    sleep(kWatchdogSeconds);
    kill(child, SIGKILL);
    _exit(0);
  }
  int status = 0;
  const int result =
      waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (watchdog > 0) {
    kill(watchdog, SIGKILL);
    waitpid(watchdog, nullptr, 0);
  }
  if (result != 0) {
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
      std::fprintf(stderr, "%s hung: ended after %u seconds\n", test.c_str(), kWatchdogSeconds);
    }
    lseek(log, 0, SEEK_SET);
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(log, buffer, sizeof buffer)) > 0)
      fwrite(buffer, 1, static_cast<size_t>(n), stderr);
  }
  close(log);
  return result;
}

}  // namespace rondix::fixture
