// Runs one test of this test binary in a fresh process: for what only the first use in a
// process shows, and for windows on another display than the parent's application object.
// The child's tests are named DISABLED_... so that they run only when asked for.
#pragma once
#include <map>
#include <string>

namespace rondix::fixture {

// The exit status of `/proc/self/exe --gtest_filter=TEST --gtest_also_run_disabled_tests`
// with `env` added to the environment; -1 when it could not run or did not exit. The
// child's output is passed on only when the status is not 0. A child that hangs is killed
// after minutes, so the hang shows as a failure.
int RunChildTest(const std::string& test, const std::map<std::string, std::string>& env);

}  // namespace rondix::fixture
