#include "platform/open_external.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace rondix {
namespace {

class OpenExternalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/rondix-open-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // An opener script with `body`; "$1" is what it was asked to open.
  std::string Opener(const std::string& body) {
    std::string path = dir_ + "/opener";
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    chmod(path.c_str(), 0755);
    return path;
  }

  // A FIFO: opening it for reading waits until the opener writes, so no polling is needed.
  std::string Fifo(const std::string& name) {
    const std::string path = dir_ + "/" + name;
    mkfifo(path.c_str(), 0600);
    return path;
  }

  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string dir_;
};

TEST_F(OpenExternalTest, PassesTheTargetAsOneArgument) {
  const std::string log = Fifo("log");
  const std::string opener = Opener("printf '%s' \"$1\" > '" + log + "'");
  const std::string target = "mailto:someone@example.com?subject=a b; $(true)";
  EXPECT_TRUE(OpenExternalWith(opener, target));
  EXPECT_EQ(ReadAll(log), target);
}

TEST_F(OpenExternalTest, DoesNotWaitForTheOpener) {
  // The opener cannot end before the test writes to the FIFO, so returning at all shows
  // that nobody waited for it.
  const std::string gate = Fifo("gate");
  const std::string done = Fifo("done");
  const std::string opener = Opener("read x < '" + gate + "'; echo ended > '" + done + "'");
  EXPECT_TRUE(OpenExternalWith(opener, "https://example.com/"));
  std::ofstream(gate) << "go\n";
  EXPECT_EQ(ReadAll(done), "ended\n");
}

TEST_F(OpenExternalTest, FailsWhenNothingCanBeStarted) {
  EXPECT_FALSE(OpenExternalWith(dir_ + "/no-such-opener", "https://example.com/"));
  EXPECT_FALSE(OpenExternalWith("no-such-opener-xyz", "https://example.com/"));
  EXPECT_FALSE(OpenExternalWith("sleep", ""));
  EXPECT_FALSE(OpenExternal(""));
}

}  // namespace
}  // namespace rondix
