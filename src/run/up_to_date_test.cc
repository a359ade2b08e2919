#include "run/up_to_date.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/stale_temporaries.h"
#include "support/ended_process.h"
#include "support/tga_writer.h"

namespace rondix {
namespace {

namespace fs = std::filesystem;

void Touch(const std::string& path, timespec modified) {
  std::ofstream(path, std::ios::app) << "x";
  const timespec times[2] = {{0, UTIME_OMIT}, modified};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// One check going from folder to folder, back and forth, gives each file its own answer; a
// time the gathering saw stands for the input's; what is not a file is never up to date.
TEST(UpToDateCheckTest, AnswersForEachFileWhateverFolderCameBefore) {
  fixture::ScratchFolder scratch;
  for (const char* folder : {"a", "b", "out", "out/sub", "out/dir.png"}) {
    fs::create_directories(scratch.File(folder));
  }
  const std::string a = scratch.File("a/"), b = scratch.File("b/"), out = scratch.File("out/");
  Touch(a + "1.tga", {100, 500});
  Touch(b + "2.tga", {100, 500});
  Touch(a + "3.tga", {100, 500});
  Touch(out + "1.png", {100, 600});      // written after its input
  Touch(out + "sub/2.png", {100, 400});  // its input saved again since, within the second
  Touch(out + "3.png", {100, 500});      // the input's time copied
  struct Case {
    std::string input;
    std::optional<timespec> seen;
    std::string output;
    bool upToDate;
  } cases[] = {
      {a + "1.tga", {}, out + "1.png", true},
      {b + "2.tga", {}, out + "sub/2.png", false},
      {a + "3.tga", {}, out + "3.png", true},
      {b + "2.tga", timespec{100, 300}, out + "sub/2.png", true},  // as the gathering saw it
      {a + "1.tga", timespec{100, 700}, out + "1.png", false},
      {a + "1.tga", {}, out + "missing.png", false},
      {a + "1.tga", {}, scratch.File("none/1.png"), false},  // no such folder
      {a + "1.tga", {}, out + "dir.png", false},             // a folder
      {a + "missing.tga", {}, out + "1.png", false},
  };
  UpToDateCheck check(false);
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      EXPECT_EQ(check(c.input, c.seen, c.output), c.upToDate) << c.input << " " << c.output;
    }
  }
}

// Each output folder it looks into is swept of stale temporaries once, unless told not to
// (a dry run); the temporary of a process that still runs stays.
TEST(UpToDateCheckTest, SweepsEachOutputFolderItOpens) {
  fixture::ScratchFolder scratch;
  fs::create_directories(scratch.File("out/sub"));
  const std::string stale = TemporaryFileName("a.png", fixture::EndedProcess(), "stale0");
  const std::string live = TemporaryFileName("b.png", ThisProcess(), "live00");
  const std::string input = scratch.File("a.tga");
  Touch(input, {100, 0});
  for (const bool sweep : {false, true}) {
    ForgetSweptFolders();
    for (const char* folder : {"out/", "out/sub/"}) {
      Touch(scratch.File(folder + stale), {100, 0});
      Touch(scratch.File(folder + live), {100, 0});
    }
    UpToDateCheck check(sweep);
    check(input, {}, scratch.File("out/a.png"));
    check(input, {}, scratch.File("out/sub/a.png"));
    for (const char* folder : {"out/", "out/sub/"}) {
      EXPECT_EQ(fs::exists(scratch.File(folder + stale)), !sweep) << folder << sweep;
      EXPECT_TRUE(fs::exists(scratch.File(folder + live))) << folder << sweep;
    }
  }
  ForgetSweptFolders();
}

}  // namespace
}  // namespace rondix
