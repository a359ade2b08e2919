// The lines on standard error say why: what a path is instead of a folder or a file, a path
// too long for the system, a folder met twice in a walk, and options the program does not know.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/console_fixture.h"

namespace rondix::console_test {
namespace {

namespace fs = std::filesystem;
using fixture::ReadAll;

class MessagesTest : public ConsoleTest {
 protected:
  MessagesTest() {
    WritePicture("a.tga");
    fs::create_directories(File("out"));
    fs::create_directories(File("fifo-out"));
    mkfifo(File("fifo-out/a.png").c_str(), 0600);
  }
};

// A path longer than the system takes (PATH_MAX), made of short names.
std::string TooLongPath() {
  std::string path;
  while (path.size() <= 4096) path += "x/";
  return path + "a.tga";
}

TEST_F(MessagesTest, RefusedPathsSayWhy) {
  const std::string tooLong = TooLongPath();
  struct Case {
    std::vector<std::string> args;
    int status;
    std::vector<std::string> lines;
    std::string err;
  };
  const Case cases[] = {
      {{"-o", "/dev/null"},
       1,
       {"Error: Invalid output folder"},
       "rondix: /dev/null: not a folder but a character device\n"},
      {{"-o", "a.tga"},
       1,
       {"Error: Invalid output folder"},
       "rondix: a.tga: not a folder but a regular file\n"},
      {{"-o", "nowhere"},
       1,
       {"Error: Invalid output folder"},
       "rondix: nowhere: No such file or directory\n"},
      {{"-o", "fifo-out"},
       1,
       {"Conversion stopped"},
       "rondix: a.tga: cannot write " + File("fifo-out/a.png") +
           ": not a regular file but a named pipe\n"},
      {{"-o", "out", "--report=nodir/run.jsonl"},
       2,
       {"Error: Invalid report file"},
       "rondix: nodir/: No such file or directory\n"},
      {{"-o", "out", "--report=/dev/full"},
       1,
       {"Error: Invalid report file"},
       "rondix: /dev/full: not a regular file but a character device\n"},
      {{"-o", "out", "-i", tooLong},
       1,
       {"Error: Invalid input file"},
       "rondix: " + tooLong + ": path too long for the system\n"},
      {{"-o", "out", tooLong},
       0,
       {},
       "rondix: " + tooLong + ": ignored: path too long for the system\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"-q", "-i", "a.tga"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramResult r = Run(args);
    const std::string what = args.back().substr(0, 40);
    EXPECT_EQ(r.status, c.status) << what;
    EXPECT_EQ(r.Lines(), c.lines) << what;
    EXPECT_EQ(r.err, c.err) << what;
  }
}

// A folder met a second time in a walk that follows links is walked once; the line tells a
// link back up the walk from another way to a folder walked already.
TEST_F(MessagesTest, AFolderMetTwiceIsALoopOrAnAlias) {
  fs::create_directories(File("in/real"));
  fs::create_directories(File("in/deep"));
  WritePicture("in/real/b.tga");
  fs::create_directory_symlink(File("in/real"), File("in/alias"));
  fs::create_directory_symlink(File("in/deep"), File("in/deep/up"));
  const ProgramResult r = Run({"-q", "-i", "in", "-o", "out", "--follow-links"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "rondix: in/deep/up/: skipped: a link loop, back to in/deep/\n"
            "rondix: in/real/: skipped: the same folder as in/alias/, walked there\n");
}

// An option or a keyword the program does not know gets one line naming what it knows; the run
// is the one without it: the same status, standard output and files.
TEST_F(MessagesTest, UnknownOptionsAndValuesAreNamedAndOtherwiseIgnored) {
  const ProgramResult plain = Run({"-i", "a.tga", "-o", "out"});
  ASSERT_EQ(plain.status, 0);
  ASSERT_EQ(plain.err, "");
  const std::string written = ReadAll(File("out/a.png"));
  struct Case {
    std::string option;
    std::string err;
  };
  const Case cases[] = {
      {"--png-compression=ZLIB7",
       "rondix: --png-compression=ZLIB7: not one of its values, taken as NONE; it takes NONE, "
       "ZLIB1, ZLIB6, ZLIB9\n"},
      {"--updte", "rondix: --updte: unknown option, ignored (the nearest is --update)\n"},
      {"--Jobz=2", "rondix: --Jobz: unknown option, ignored (the nearest is --jobs)\n"},
      {"-v", "rondix: -v: counts only as the first parameter, ignored\n"},
  };
  for (const Case& c : cases) {
    fs::remove(File("out/a.png"));
    const ProgramResult r = Run({"-i", "a.tga", "-o", "out", c.option});
    EXPECT_EQ(r.status, plain.status) << c.option;
    EXPECT_EQ(r.out, plain.out) << c.option;
    EXPECT_EQ(r.err, c.err) << c.option;
    EXPECT_EQ(ReadAll(File("out/a.png")), written) << c.option;
  }
}

}  // namespace
}  // namespace rondix::console_test
