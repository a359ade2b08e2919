// What a run says of itself at its edges, in its last lines, its report and its exit status:
// a share with no file, an empty file found in a folder or named among others, a report that
// cannot be written.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/console_fixture.h"

namespace rondix::console_test {
namespace {

namespace fs = std::filesystem;
using fixture::ReadAll;

constexpr const char* kStart[] = {"Preparing...", "Importing..."};

std::vector<std::string> Lines(std::vector<std::string> middle) {
  std::vector<std::string> lines(std::begin(kStart), std::end(kStart));
  lines.insert(lines.end(), middle.begin(), middle.end());
  return WithBanner(lines);
}

// Where the report goes, and what stands in the way.
enum class Report {
  File,
  FileBeyondTheSizeLimit,  // files may grow to 1 KiB: the pictures fit, the report does not
  FullStandardOutput,      // standard output is a device that is always full
};

void Limit(Report report) {
  if (report == Report::FileBeyondTheSizeLimit) {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
    const rlimit cap{1024, 1024};
    setrlimit(RLIMIT_FSIZE, &cap);
  } else if (report == Report::FullStandardOutput) {
    const int full = open("/dev/full", O_WRONLY);
    if (full >= 0) dup2(full, STDOUT_FILENO);
  }
}

class RunOutcomeTest : public ConsoleTest {
 protected:
  // Eight good pictures in "in", one empty file below them.
  RunOutcomeTest() {
    fs::create_directories(File("in/sub"));
    for (int n = 0; n < 8; ++n) WritePicture("in/" + std::to_string(n) + ".tga");
    WriteText("in/sub/zero.tga", "");
    fs::create_directories(File("out"));
  }
};

TEST_F(RunOutcomeTest, EdgesOfARunShowInItsLinesItsReportAndItsStatus) {
  const std::string totalsOfNone =
      R"({"totals":true,"files":0,"converted":0,"failed":0,"up_to_date":0,"skipped":0})";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    Report report;
    int status;
    std::vector<std::string> lines;  // standard output, unless empty
    std::string err;                 // a line standard error holds
    std::string totals;              // the report's last line, unless empty
    std::string record;              // a part of the report, unless empty
  };
  const Case cases[] = {
      {"a share that gets no file",
       {"-i", "in/0.tga", "--shard=3/5"},
       Report::File,
       0,
       Lines({"Import complete, new files added: 0", "Converting...", "Conversion complete",
              "Files converted: 0 of 0"}),
       "",
       totalsOfNone},
      {"the same, foretold",
       {"-i", "in/0.tga", "--shard=3/5", "--dry-run", "--update"},
       Report::File,
       0,
       Lines({"Import complete, new files added: 0", "Converting...",
              "Dry run complete: nothing was written", "Files to convert: 0 of 0",
              "Files up to date: 0"}),
       "",
       totalsOfNone.substr(0, totalsOfNone.size() - 1) + R"(,"would_convert":0})"},
      {"an empty file found in a folder",
       {"-i", "in"},
       Report::File,
       1,
       Lines({"Import complete, new files added: 9", "Converting...", "Conversion complete",
              "Files converted: 8 of 9"}),
       "rondix: in/sub/zero.tga: not a valid TGA file: empty file\n",
       R"({"totals":true,"files":9,"converted":8,"failed":1,"up_to_date":0,"skipped":0})",
       R"("input":"in/sub/zero.tga","output":"","status":"failed","reason":"not a valid TGA file: empty file")"},
      {"the same file named",
       {"-i", "in/sub/zero.tga"},
       Report::File,
       1,
       {},
       "zero.tga: not a TGA file"},
      {"the same file named among others",
       {"-i", "in/sub/zero.tga", "-i", "in/0.tga"},
       Report::File,
       1,
       Lines({"Import complete, new files added: 2", "Converting...", "Conversion complete",
              "Files converted: 1 of 2"}),
       "rondix: in/sub/zero.tga: not a valid TGA file: empty file\n",
       R"({"totals":true,"files":2,"converted":1,"failed":1,"up_to_date":0,"skipped":0})",
       R"("input":"in/sub/zero.tga","output":"","status":"failed","reason":"not a valid TGA file: empty file")"},
      {"every file written, but not the report",
       {"-i", "in/0.tga", "in/1.tga", "in/2.tga", "in/3.tga", "in/4.tga", "in/5.tga", "in/6.tga",
        "in/7.tga"},
       Report::FileBeyondTheSizeLimit,
       1,
       Lines({"Import complete, new files added: 8", "Converting...", "Conversion complete",
              "Files converted: 8 of 8"}),
       "rondix: run.jsonl: File too large\n"},
      {"a report on standard output, which is full",
       {"-i", "in/0.tga"},
       Report::FullStandardOutput,
       1,
       {},
       "rondix: standard output: No space left on device\n"},
      {"every file written and the report too", {"-i", "in/0.tga"}, Report::File, 0, {}, ""},
  };
  for (const Case& c : cases) {
    fs::remove(File("run.jsonl"));
    std::vector<std::string> args = {"-o", "out", "--jobs=3"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(c.report == Report::FullStandardOutput ? "--report=-" : "--report=run.jsonl");
    Program program(args, scratch_.path(), xdg_, false, RONDIX_EXE, 0, [&] { Limit(c.report); });
    const ProgramResult& r = program.Finish();
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
    if (!c.lines.empty()) {
      EXPECT_EQ(r.Lines(), c.lines) << c.what;
    }
    EXPECT_NE(r.err.find(c.err), std::string::npos) << c.what << "\n" << r.err;
    const std::string report = ReadAll(File("run.jsonl"));
    if (!c.totals.empty()) {
      ASSERT_TRUE(report.ends_with("\n")) << c.what;
      EXPECT_EQ(report.substr(report.rfind('\n', report.size() - 2) + 1), c.totals + "\n")
          << c.what;
    }
    if (!c.record.empty()) {
      EXPECT_NE(report.find(c.record), std::string::npos) << report;
    }
    if (c.report == Report::FileBeyondTheSizeLimit) {
      EXPECT_FALSE(Exists(File("run.jsonl"))) << "no half report";
      EXPECT_TRUE(Exists(File("out/7.png")));
    }
  }
}

}  // namespace
}  // namespace rondix::console_test
