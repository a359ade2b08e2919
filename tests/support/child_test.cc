#include "support/child_test.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace rondix::fixture {

int RunChildTest(const std::string& test, const std::map<std::string, std::string>& env) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    const std::string filter = "--gtest_filter=" + test;
    execl("/proc/self/exe", "child-test", filter.c_str(), "--gtest_also_run_disabled_tests",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace rondix::fixture
