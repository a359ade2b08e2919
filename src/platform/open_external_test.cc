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
  std::string Opener(const std::string& body, const std::string& name = "opener") {
    std::string path = dir_ + "/" + name;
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

TEST_F(OpenExternalTest, TellsHowAWatchedOpenerEnded) {
  struct Case {
    const char* name;
    std::string program;
    int status;
  };
  const Case cases[] = {
      {"opened", Opener("exit 0", "opens"), 0},
      {"no browser (xdg-open's own code)", Opener("exit 3", "finds-no-browser"), 3},
      {"opener missing", dir_ + "/no-such-opener", 127},
      {"opener missing from PATH", "no-such-opener-xyz", 127},
  };
  for (const Case& c : cases) {
    const int fd = OpenExternalWatched(c.program, dir_ + "/manual.html");
    ASSERT_GE(fd, 0) << c.name;
    EXPECT_EQ(OpenerStatus(fd), c.status) << c.name;
  }
  EXPECT_EQ(OpenExternalWatched("true", ""), -1);
  EXPECT_EQ(OpenerStatus(-1), -1);
}

TEST_F(OpenExternalTest, AWatchedOpenerIsNotWaitedFor) {
  // As above: the opener ends only after the test has written to the FIFO.
  const std::string gate = Fifo("gate");
  const int fd = OpenExternalWatched(Opener("read x < '" + gate + "'; exit 4"), "x");
  ASSERT_GE(fd, 0);
  std::ofstream(gate) << "go\n";
  EXPECT_EQ(OpenerStatus(fd), 4);
}

}  // namespace
}  // namespace rondix
