// What the program promises about the files it writes, seen from outside: a link at the
// output name stays a link and its target gets the picture; a replaced file keeps its mode;
// nothing but the output appears, even when the program is killed while it writes.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include "console/console_fixture.h"
#include "platform/stale_temporaries.h"
#include "support/ended_process.h"
#include "support/scoped_env.h"
#include "support/write_hold.h"

namespace rondix::console_test {
namespace {

namespace fs = std::filesystem;
using FileSafetyTest = ConsoleTest;

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

TEST_F(FileSafetyTest, ALinkAtTheOutputNameKeepsBeingALink) {
  WritePicture("a.tga");
  fs::create_directories(File("dest"));
  fs::create_directories(File("real"));
  WriteText("real/picture.png", "older picture");
  chmod(File("real/picture.png").c_str(), 0640);
  fs::create_symlink("../real/picture.png", File("dest/a.png"));

  ProgramResult r = Run({"-q", "-i", "a.tga", "-o", File("dest")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(File("dest/a.png")));
  EXPECT_EQ(fs::read_symlink(File("dest/a.png")), "../real/picture.png");
  EXPECT_EQ(fixture::ReadRgba(File("real/picture.png")).pixels, Picture().pixels);
  struct stat info {};
  ASSERT_EQ(stat(File("real/picture.png").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(Names(File("dest")), std::set<std::string>{"a.png"});
  EXPECT_EQ(Names(File("real")), std::set<std::string>{"picture.png"});
}

class StoppedWhileWriting : public FileSafetyTest {
 protected:
  // A big picture whose older output exists; true when the folder can hold unnamed files.
  bool Prepare() {
    fixture::TgaDescription big;
    big.width = 1500;
    big.height = 1000;
    big.pixels.assign(size_t(big.width) * size_t(big.height), fixture::Rgba{1, 2, 3});
    EXPECT_TRUE(fixture::WriteTga(File("in/big.tga"), big));
    WritePicture("in/small.tga");
    fs::create_directories(File("out"));
    fs::create_directories(File("hold"));
    WriteText("out/big.png", kOlder);
    // Only an unnamed temporary file can vanish with a killed process.
    const int probe = open(File("out").c_str(), O_TMPFILE | O_RDWR, 0600);
    if (probe < 0) return false;
    close(probe);
    return true;
  }
  void ExpectOlderFileOnly() {
    EXPECT_EQ(Names(File("out")), std::set<std::string>{"big.png"});
    std::ifstream kept(File("out/big.png"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), kOlder);
  }
  const std::string kOlder = "the older output, kept byte for byte";
};

// Stopped while it writes a big picture (held at the point where the new content is complete
// but not in place), the program leaves the older file byte for byte and nothing else. A
// stop signal also ends the run as stopped, with 128 + the signal as its status; a kill
// gives no chance to say anything. Both ways a picture is written: row by row from the file,
// and from a whole bitmap.
TEST_F(StoppedWhileWriting, LeavesTheOlderFileAndNoOther) {
  fs::create_directories(File("in"));
  if (!Prepare()) GTEST_SKIP() << "no O_TMPFILE in " << File("out");
  for (const char* streaming : {"1", "0"}) {
    SCOPED_TRACE(std::string("RONDIX_STREAM=") + streaming);
    const fixture::ScopedEnv path("RONDIX_STREAM", streaming);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
      fixture::WriteHold hold(File("hold"));
      // The files are settled in name order: big.tga first, so small.tga never gets written.
      Program program({"-q", "-i", "in", "-o", File("out"), "--jobs=2"}, scratch_.path(), xdg_);
      ASSERT_TRUE(hold.WaitUntilReached());
      program.Signal(signal);
      const ProgramResult& r = program.Finish();
      if (signal == SIGKILL) {
        EXPECT_EQ(r.signal, SIGKILL);
      } else {
        EXPECT_EQ(r.status, 128 + signal) << signal;
        EXPECT_EQ(r.Lines(), std::vector<std::string>{"Conversion stopped"}) << signal;
      }
      ExpectOlderFileOnly();
    }
  }
}

// A run killed between naming and renaming its output (as on a file system without unnamed
// files, where the temporary file has a name) leaves that temporary behind; the next run
// writing into the folder removes it, and never the temporary of a process that still runs
// (this test's).
TEST_F(FileSafetyTest, TheNextRunRemovesWhatAKilledRunLeft) {
  fs::create_directories(File("in"));
  fs::create_directories(File("out"));
  fs::create_directories(File("hold"));
  WritePicture("in/a.tga");
  WritePicture("in/b.tga");
  const std::string live = TemporaryFileName("c.png", ThisProcess(), "live00");
  WriteText("out/" + live, "being written");
  setenv("RONDIX_TEST_NAMED_TEMPORARIES", "1", 1);
  // Files finished while the first waits to be put in place are left as well.
  std::set<std::string> left;
  {
    fixture::WriteHold hold(File("hold"));
    Program program({"-q", "-i", "in", "-o", File("out"), "--jobs=1"}, scratch_.path(), xdg_);
    ASSERT_TRUE(hold.WaitUntilReached());
    for (const std::string& name : Names(File("out"))) {
      if (name != live) left.insert(name);
    }
    ASSERT_FALSE(left.empty());
    for (const std::string& name : left) {
      const std::optional<TemporaryOwner> owner = TemporaryOwnerOf(name);
      ASSERT_TRUE(owner.has_value()) << name;
      EXPECT_EQ(owner->pid, program.pid());
    }
    program.Signal(SIGKILL);
    EXPECT_EQ(program.Finish().signal, SIGKILL);
  }
  std::set<std::string> expected = left;
  expected.insert(live);
  EXPECT_EQ(Names(File("out")), expected);

  const ProgramResult r = Run({"-q", "-i", "in", "-o", File("out")});
  unsetenv("RONDIX_TEST_NAMED_TEMPORARIES");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Names(File("out")), (std::set<std::string>{"a.png", "b.png", live}));
}

// A run given an output folder clears it of what a killed run left even when it writes
// nothing there: an --update run with every file up to date (its subfolders too), a run whose
// every file fails. The temporary of a process that still runs stays; a dry run changes
// nothing.
TEST_F(FileSafetyTest, ARunThatWritesNothingRemovesWhatAKilledRunLeft) {
  fs::create_directories(File("in/sub"));
  fs::create_directories(File("out"));
  WritePicture("in/a.tga");
  WritePicture("in/sub/b.tga");
  WriteText("bad.tga", "not a picture");
  ASSERT_EQ(Run({"-q", "-i", "in", "-o", "out"}).status, 0);
  const std::string stale = TemporaryFileName("a.png", fixture::EndedProcess(), "stale0");
  const std::string live = TemporaryFileName("c.png", ThisProcess(), "live00");
  const auto leave = [&] {
    for (const std::string folder : {"out/", "out/sub/"}) {
      WriteText(folder + stale, "left by a killed run");
      WriteText(folder + live, "being written");
    }
  };
  const std::set<std::string> left = {"a.png", "sub", stale, live};
  const std::set<std::string> leftBelow = {"b.png", stale, live};
  const std::set<std::string> swept = {"a.png", "sub", live};
  const std::set<std::string> sweptBelow = {"b.png", live};

  leave();
  ProgramResult r = Run({"-q", "-i", "in", "-o", "out", "--update", "--dry-run"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Names(File("out")), left);
  EXPECT_EQ(Names(File("out/sub")), leftBelow);

  r = Run({"-q", "-i", "in", "-o", "out", "--update"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Names(File("out")), swept);
  EXPECT_EQ(Names(File("out/sub")), sweptBelow);

  leave();
  r = Run({"-q", "-i", "bad.tga", "-o", "out"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(Names(File("out")), swept);
  EXPECT_EQ(Names(File("out/sub")), leftBelow);  // a folder the run does not look into
}

}  // namespace
}  // namespace rondix::console_test
