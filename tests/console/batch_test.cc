// Many files in one run: several inputs, folders, workers, and what the run reports.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>

#include <QJsonDocument>
#include <QJsonObject>
#include <sstream>

#include "console/console_fixture.h"
#include "console/run_files.h"
#include "support/scoped_env.h"
#include "support/write_hold.h"

namespace rondix::console_test {
namespace {

namespace fs = std::filesystem;

using fixture::ReadAll;

class BatchTest : public ConsoleTest {
 protected:
  // A picture of its own for each number, so files cannot be mixed up unnoticed.
  void WriteNumbered(const std::string& name, int n) {
    fs::create_directories(fs::path(File(name)).parent_path());
    fixture::TgaDescription desc;
    desc.width = 4 + n % 3;
    desc.height = 3;
    for (unsigned i = 0; i < static_cast<unsigned>(desc.width * desc.height); ++i) {
      desc.pixels.push_back({static_cast<uint8_t>(n * 20), static_cast<uint8_t>(i * 9),
                             static_cast<uint8_t>(255 - n)});
    }
    ASSERT_TRUE(fixture::WriteTga(File(name), desc));
  }
  void MakeFolder(const std::string& name) { fs::create_directories(File(name)); }
};

TEST_F(BatchTest, SeveralInputsAsAShellGivesThem) {
  WriteNumbered("a.tga", 1);
  WriteNumbered("b.tga", 2);
  WriteNumbered("c.tga", 3);
  MakeFolder("out");
  // "-i *.tga" after the shell: one "-i", then plain words; a word naming nothing is ignored.
  ProgramResult r =
      Run({"-i", "a.tga", "b.tga", "nothing.tga", "-o", "out", "-i", "c.tga", "a.tga"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.Lines(),
            WithBanner({"Preparing...", "Importing...", "Import complete, new files added: 3",
                        "Converting...", "Conversion complete", "Files converted: 3 of 3"}));
  EXPECT_EQ(r.err, "rondix: nothing.tga: ignored: no such file or folder\n");
  EXPECT_EQ(FilesBelow(File("out")), (std::vector<std::string>{"a.png", "b.png", "c.png"}));
}

TEST_F(BatchTest, NamedInputsAreCheckedFirst) {
  WriteNumbered("a.tga", 1);
  MakeFolder("none");
  WriteText("none/readme.txt", "no pictures here");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"-q", "-i", "a.tga", "-i", "missing.tga"}, {"-q", "-i", "none", "-i", "a.tga"}}) {
    ProgramResult r = Run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.Lines(), std::vector<std::string>{"Error: Invalid input file"});
    EXPECT_TRUE(r.err.starts_with("rondix: " + args[args[2] == "a.tga" ? 4 : 2])) << r.err;
  }
  EXPECT_FALSE(Exists(File("a.png")));
}

TEST_F(BatchTest, FoldersKeepTheirSubfoldersOrAreFlattened) {
  WriteNumbered("shots/a.tga", 1);
  WriteNumbered("shots/day 2/b.tga", 2);
  WriteNumbered("shots/day 2/night/c.TGA", 3);
  WriteText("shots/notes.txt", "x");
  MakeFolder("kept");
  MakeFolder("flat");

  ProgramResult kept = Run({"-q", "-i", "shots", "-o", "kept"});
  EXPECT_EQ(kept.status, 0) << kept.err;
  EXPECT_EQ(FilesBelow(File("kept")),
            (std::vector<std::string>{"a.png", "day 2/b.png", "day 2/night/c.png"}));

  ProgramResult flat = Run({"-q", "--no-subfolders", "-i", "shots", "-o", "flat"});
  EXPECT_EQ(flat.status, 0) << flat.err;
  EXPECT_EQ(FilesBelow(File("flat")), (std::vector<std::string>{"a.png", "b.png", "c.png"}));

  // Without "-o" every picture lands beside its source; the PNGs there are not inputs later.
  for (int round = 0; round < 2; ++round) {
    ProgramResult beside = Run({"-i", "shots"});
    EXPECT_EQ(beside.status, 0) << beside.err;
    EXPECT_NE(beside.out.find("new files added: 3\n"), std::string::npos);
  }
  EXPECT_TRUE(Exists(File("shots/day 2/night/c.png")));
  EXPECT_TRUE(Exists(File("shots/day 2/b.png")));
}

TEST_F(BatchTest, CounterFollowsInputOrderWithManyWorkersAndSkipsFailures) {
  for (int n = 1; n <= 7; ++n) WriteNumbered("in/" + std::to_string(n) + ".tga", n);
  WriteText("in/3.tga", std::string(40, '\x07'));  // damaged
  MakeFolder("out");
  ProgramResult r =
      Run({"-q", "-i", "in", "-o", "out", "--jobs=4", "--filename-mask=%n%-%filename%.%ext%"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(FilesBelow(File("out")),
            (std::vector<std::string>{"00001-1.png", "00002-2.png", "00003-4.png", "00004-5.png",
                                      "00005-6.png", "00006-7.png"}));
  EXPECT_EQ(r.Lines(), std::vector<std::string>{});
  EXPECT_TRUE(r.err.starts_with("rondix: in/3.tga: not a valid TGA file: ")) << r.err;

  // A watermark with the counter waits for the files before it, so text and name agree:
  // the same bytes as with one worker. The pictures are all alike, so only the drawn
  // number tells the outputs apart.
  fixture::TgaDescription plain;
  plain.width = 96;
  plain.height = 40;
  plain.pixels.assign(size_t{96} * 40, fixture::Rgba{200, 220, 240});
  MakeFolder("alike");
  for (int n = 1; n <= 6; ++n) {
    ASSERT_TRUE(fixture::WriteTga(File("alike/" + std::to_string(n) + ".tga"), plain));
  }
  WriteText("alike/3.tga", "damaged");
  for (const char* jobs : {"1", "3"}) {
    MakeFolder(std::string("marked") + jobs);
    ProgramResult marked = Run({"-q", "-i", "alike", "-o", std::string("marked") + jobs,
                                std::string("--jobs=") + jobs, "--filename-mask=%n%.%ext%",
                                "--wm-text=%n%", "--wm-font=DejaVu Sans", "--wm-font-size=10"});
    EXPECT_EQ(marked.status, 1);
  }
  const std::vector<std::string> marked = FilesBelow(File("marked1"));
  EXPECT_EQ(marked, (std::vector<std::string>{"00001.png", "00002.png", "00003.png", "00004.png",
                                              "00005.png"}));
  EXPECT_EQ(FilesBelow(File("marked3")), marked);
  for (const std::string& name : marked) {
    EXPECT_EQ(ReadAll(File("marked3/" + name)), ReadAll(File("marked1/" + name))) << name;
  }
  EXPECT_NE(ReadAll(File("marked1/00001.png")), ReadAll(File("marked1/00002.png")));
}

// Every spelling of the same inputs and outputs: the tree written, file by file.
TEST_F(BatchTest, SpellingsOfInputsAndOutputsGiveOneFileEach) {
  WriteNumbered("tex/a.tga", 1);
  WriteNumbered("tex/big/b.tga", 2);
  WriteNumbered("top.tga", 3);
  ASSERT_EQ(link(File("tex/a.tga").c_str(), File("tex/hard.tga").c_str()), 0);
  fs::create_symlink(File("tex/a.tga"), File("tex/soft.tga"));
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::vector<std::string> tree;  // below the scratch folder's out/, or the inputs' folder
  };
  const Case cases[] = {
      {"a folder named twice",
       {"-i", "tex", "-i", "tex", "-o", "out"},
       0,
       {"a.png", "big/b.png", "hard.png", "soft.png"}},
      {"a folder and its subfolder, either order",
       {"-i", "tex/big", "-i", "tex", "-o", "out"},
       0,
       {"a.png", "big/b.png", "hard.png", "soft.png"}},
      {"a subfolder goes below the outer folder",
       {"-i", "tex", "-i", ".", "-o", "out"},
       0,
       {"tex/a.png", "tex/big/b.png", "tex/hard.png", "tex/soft.png", "top.png"}},
      {"one output spelled two ways",
       {"-i", "top.tga", "-i", "./tex/../top.tga", "-o", "out"},
       0,
       {"top.png"}},
  };
  for (const Case& c : cases) {
    fs::remove_all(File("out"));
    MakeFolder("out");
    std::vector<std::string> args = {"-q"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ProgramResult r = Run(args);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.err;
    EXPECT_EQ(FilesBelow(File("out")), c.tree) << c.what;
  }
  // Without -o: two spellings of one file's folder write one output, once.
  ProgramResult beside = Run({"-d", "-i", "top.tga", "-i", "./top.tga"});
  EXPECT_EQ(beside.status, 0) << beside.err;
  EXPECT_NE(beside.out.find("Files converted: 1 of 1"), std::string::npos) << beside.out;
}

// Failures are said again at the end, with the system's words; a folder made for a file
// that was not written is not left behind.
TEST_F(BatchTest, FailuresAreSummedUpAndLeaveNoEmptyFolder) {
  WriteNumbered("in/a.tga", 1);
  MakeFolder("in/sub");
  WriteText("in/sub/broken.tga", "not a picture");
  WriteNumbered("in/locked.tga", 3);
  MakeFolder("out");
  const bool root = geteuid() == 0;
  if (!root) chmod(File("in/locked.tga").c_str(), 0);
  ProgramResult r = Run({"-q", "-i", "in", "-o", "out"});
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(fs::exists(File("out/sub")));  // made for broken.tga, which failed
  const int failed = root ? 1 : 2;
  EXPECT_NE(r.err.find("rondix: " + std::to_string(failed) +
                       (failed == 1 ? " file failed\n" : " files failed\n")),
            std::string::npos)
      << r.err;
  if (!root) {
    EXPECT_NE(r.err.find("in/locked.tga: cannot open the file: Permission denied"),
              std::string::npos)
        << r.err;
  }
}

// Names in `folder`, not below it.
std::set<std::string> NamesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// Two runs at once on one folder: both end well and every file is whole, with unnamed
// temporaries and with named ones (which the other run's sweep must leave alone). The first
// run is held about to put its first file in place until the second is there too, so both
// are in flight together with their files written and not yet in place.
TEST_F(BatchTest, TwoRunsAtOnceOnOneFolder) {
  constexpr size_t kFiles = 24;
  for (size_t n = 0; n < kFiles; ++n) {
    WriteNumbered("in/" + std::to_string(n) + ".tga", static_cast<int>(n));
  }
  MakeFolder("one");
  ASSERT_EQ(Run({"-q", "-i", "in", "-o", "one"}).status, 0);
  const std::vector<std::string> written = FilesBelow(File("one"));
  ASSERT_EQ(written.size(), kFiles);
  const std::vector<std::string> args = {"-q", "-i", "in", "-o", "out", "--jobs=2"};
  for (const char* named : {"", "1"}) {
    SCOPED_TRACE(*named ? "named temporaries" : "unnamed temporaries");
    const fixture::ScopedEnv temporaries("RONDIX_TEST_NAMED_TEMPORARIES", named);
    fs::remove_all(File("out"));
    fs::remove_all(File("holds"));
    MakeFolder("out");
    MakeFolder("holds/first");
    MakeFolder("holds/second");
    ProgramResult firstResult, secondResult;
    {
      const fixture::WriteHold firstHold(File("holds/first"));
      Program first(args, File(""), File("xdg"));
      ASSERT_TRUE(firstHold.WaitUntilReached());
      // Nothing is in place yet: what is there are the first run's temporaries, if named.
      const std::set<std::string> firstLeft = NamesIn(File("out"));
      EXPECT_EQ(firstLeft.empty(), *named == '\0');
      const fixture::WriteHold secondHold(File("holds/second"));
      Program second(args, File(""), File("xdg"));
      ASSERT_TRUE(secondHold.WaitUntilReached());
      const std::set<std::string> bothLeft = NamesIn(File("out"));
      // The second run's sweep left the first run's temporaries alone.
      EXPECT_TRUE(
          std::includes(bothLeft.begin(), bothLeft.end(), firstLeft.begin(), firstLeft.end()));
      firstHold.ReleaseForGood();
      secondHold.ReleaseForGood();
      firstResult = first.Finish();
      secondResult = second.Finish();
    }
    EXPECT_EQ(firstResult.status, 0) << firstResult.err;
    EXPECT_EQ(secondResult.status, 0) << secondResult.err;
    EXPECT_EQ(FilesBelow(File("out")), written);  // no temporary left either
    for (const std::string& name : written) {
      EXPECT_EQ(ReadAll(File("out/" + name)), ReadAll(File("one/" + name))) << name;
    }
  }
}

// Lists of inputs from a file or standard input, and shards of a run.
TEST_F(BatchTest, InputListsAndShards) {
  for (int n = 0; n < 7; ++n) WriteNumbered("in/" + std::to_string(n) + ".tga", n);
  WriteNumbered("in/sub/deep.tga", 9);
  WriteText("lines.txt", "in/0.tga\nin/sub\r\nin/3.tga\n");
  WriteText("nul.lst", std::string("in/1.tga\0in/2.tga\0", 18));
  WriteText("bad.txt", "in/0.tga\n\nin/\xE9.tga\nin/missing.tga\n");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::vector<std::string> tree;
  };
  const Case cases[] = {
      {"lines, a folder among them", {"--files-from=lines.txt"}, 0, {"0.png", "3.png", "deep.png"}},
      {"NUL-separated", {"--files-from=nul.lst", "--null"}, 0, {"1.png", "2.png"}},
      {"with -i as well",
       {"-i", "in/4.tga", "--files-from=nul.lst", "--null"},
       0,
       {"1.png", "2.png", "4.png"}},
      {"a bad list converts nothing", {"--files-from=bad.txt"}, 1, {}},
      {"a list that is not there", {"--files-from=none.txt"}, 1, {}},
      {"shard 1 of 3",
       {"-i", "in", "--shard=1/3", "--filename-mask=%n%-%filename%.%ext%"},
       0,
       {"00001-1.png", "00002-4.png", "sub/00003-deep.png"}},
  };
  for (const Case& c : cases) {
    fs::remove_all(File("out"));
    MakeFolder("out");
    std::vector<std::string> args = {"-q", "-o", "out"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ProgramResult r = Run(args);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.err;
    EXPECT_EQ(FilesBelow(File("out")), c.tree) << c.what;
  }
  ProgramResult bad = Run({"-q", "-o", "out", "--files-from=bad.txt"});
  EXPECT_EQ(bad.Lines(), std::vector<std::string>{"Error: Invalid input file"});
  EXPECT_EQ(bad.err, "rondix: bad.txt:2: empty line\n");

  // Every shard of a run together is the run, whatever the number of workers.
  fs::remove_all(File("out"));
  MakeFolder("out");
  for (const char* shard : {"0/3", "1/3", "2/3"}) {
    EXPECT_EQ(
        Run({"-q", "-i", "in", "-o", "out", std::string("--shard=") + shard, "--jobs=2"}).status,
        0);
  }
  EXPECT_EQ(FilesBelow(File("out")).size(), 8u);
  for (const char* wrong : {"3/3", "0/0", "1", "-1/2", "a/b"}) {
    ProgramResult r = Run({"-q", "-i", "in", "-o", "out", std::string("--shard=") + wrong});
    EXPECT_EQ(r.status, 2) << wrong;
    EXPECT_EQ(r.Lines(), std::vector<std::string>{"Error: Invalid shard value"}) << wrong;
  }

  // Standard input, as find | rondix --files-from=- gives it.
  fs::remove_all(File("out"));
  MakeFolder("out");
  Program piped({"-q", "-o", "out", "--files-from=-"}, File(""), File("xdg"), /*holdInput=*/true);
  piped.Send("in/5.tga\nin/6.tga\n");
  EXPECT_EQ(piped.Finish().status, 0) << piped.Finish().err;
  EXPECT_EQ(FilesBelow(File("out")), (std::vector<std::string>{"5.png", "6.png"}));
}

// A second run with --update leaves what is up to date and converts what changed or is missing,
// the same with one worker or several.
TEST_F(BatchTest, UpdateLeavesUpToDateFiles) {
  for (int n = 0; n < 6; ++n) WriteNumbered("in/" + std::to_string(n) + ".tga", n);
  for (const char* jobs : {"--jobs=1", "--jobs=3"}) {
    fs::remove_all(File("out"));
    MakeFolder("out");
    ASSERT_EQ(Run({"-q", "-i", "in", "-o", "out", jobs}).status, 0);
    // One input newer than its output, one output gone.
    const auto later = fs::last_write_time(File("out/2.png")) + std::chrono::seconds(5);
    fs::last_write_time(File("in/2.tga"), later);
    fs::remove(File("out/4.png"));
    const std::string kept = ReadAll(File("out/0.png"));
    fs::last_write_time(File("out/0.png"), fs::last_write_time(File("in/0.tga")));  // same second

    ProgramResult r = Run({"-d", "-i", "in", "-o", "out", "--update", jobs});
    EXPECT_EQ(r.status, 0) << jobs << r.err;
    const std::vector<std::string> lines = r.Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Files converted: 2 of 6") << jobs;
    EXPECT_EQ(lines.back(), "Files up to date: 4") << jobs;
    EXPECT_NE(r.out.find("Up to date: " + File("out/") + "0.png"), std::string::npos) << r.out;
    EXPECT_EQ(ReadAll(File("out/0.png")), kept);
    EXPECT_EQ(FilesBelow(File("out")).size(), 6u);
    fs::last_write_time(File("in/2.tga"), fs::last_write_time(File("in/1.tga")));
  }
  ProgramResult counted = Run({"-q", "-i", "in", "--update", "--filename-mask=%n%.%ext%"});
  EXPECT_EQ(counted.status, 2);
  EXPECT_EQ(counted.Lines(),
            std::vector<std::string>{
                "Error: --update cannot tell which %n% or %rnd% name a file would get"});
}

// --update compares times to the nanosecond: an input saved again within the second after
// its output was written is converted again. An output stamped with its input's time
// (--file-timestamp=ORIGINAL) is up to date until the input changes, and so is one whose
// file system keeps whole seconds when its time is the input's second.
TEST_F(BatchTest, UpdateComparesTimesToTheNanosecond) {
  constexpr time_t kSecond = 1700000000;
  const auto setTime = [&](const std::string& name, timespec modified) {
    const timespec times[2] = {{0, UTIME_OMIT}, modified};
    ASSERT_EQ(utimensat(AT_FDCWD, File(name).c_str(), times, 0), 0) << name;
  };
  struct Case {
    const char* what;
    const char* stamp;
    long savedAt;                      // the input's nanoseconds into kSecond
    std::optional<timespec> written;   // the output's time; none: as the run stamped it
    std::optional<long> savedAgainAt;  // the input saved again, within kSecond
    bool convertedAgain;
  } cases[] = {
      {"written after the input", "CURRENT", 200000000, timespec{kSecond, 500000000}, {}, false},
      {"input saved again within the second", "CURRENT", 200000000, timespec{kSecond, 500000000},
       800000000, true},
      {"stamped with the input's time", "ORIGINAL", 123456789, {}, {}, false},
      {"stamped, then the input saved again", "ORIGINAL", 123456789, {}, 900000000, true},
      {"whole seconds, the input's second", "CURRENT", 700000000, timespec{kSecond, 0}, {}, false},
      {"whole seconds, a second before", "CURRENT", 700000000, timespec{kSecond - 1, 0}, {}, true},
  };
  WriteNumbered("in/a.tga", 1);
  for (const Case& c : cases) {
    fs::remove_all(File("out"));
    MakeFolder("out");
    const std::string stamp = std::string("--file-timestamp=") + c.stamp;
    setTime("in/a.tga", {kSecond, c.savedAt});
    ASSERT_EQ(Run({"-q", "-i", "in", "-o", "out", stamp}).status, 0) << c.what;
    if (c.written) setTime("out/a.png", *c.written);
    struct stat out {};
    ASSERT_EQ(stat(File("out/a.png").c_str(), &out), 0);
    if (!c.written) {
      EXPECT_EQ(out.st_mtim.tv_nsec, c.savedAt) << c.what;  // copied whole
    }
    if (c.savedAgainAt) setTime("in/a.tga", {kSecond, *c.savedAgainAt});

    ProgramResult r = Run({"-i", "in", "-o", "out", "--update", stamp});
    EXPECT_EQ(r.status, 0) << c.what << r.err;
    const std::vector<std::string> lines = r.Lines();
    ASSERT_GE(lines.size(), 2u) << c.what;
    EXPECT_EQ(lines[lines.size() - 2],
              std::string("Files converted: ") + (c.convertedAgain ? "1" : "0") + " of 1")
        << c.what;
    EXPECT_EQ(lines.back(), std::string("Files up to date: ") + (c.convertedAgain ? "0" : "1"))
        << c.what;
  }
}

// The report: one record per file in input order, then the totals; the same with one worker
// or several; on standard output the usual lines move to standard error.
TEST_F(BatchTest, ReportRecordsEveryFileInInputOrder) {
  for (int n = 0; n < 5; ++n) WriteNumbered("in/" + std::to_string(n) + ".tga", n);
  WriteText("in/2.tga", "broken");
  WriteText("in/\xE9-odd.tga", "broken too");
  MakeFolder("out");
  std::vector<std::string> reports;
  for (const char* jobs : {"--jobs=1", "--jobs=3"}) {
    ProgramResult r = Run({"-q", "-i", "in", "-o", "out", jobs, "--report=run.jsonl"});
    EXPECT_EQ(r.status, 1);
    reports.push_back(ReadAll(File("run.jsonl")));
  }
  for (QJsonObject& record : Records(reports[1])) record.remove("ms");
  const std::vector<QJsonObject> records = Records(reports[0]);
  ASSERT_EQ(records.size(), 7u);
  const char* statuses[] = {"converted", "converted", "failed", "converted", "converted", "failed"};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(records[i]["status"].toString().toStdString(), statuses[i]) << i;
  }
  EXPECT_EQ(records[0]["input"].toString().toStdString(), "in/0.tga");  // as it was named
  EXPECT_EQ(records[0]["output"].toString().toStdString(), File("out/") + "0.png");
  EXPECT_EQ(records[0]["width"].toInt(), 4);
  EXPECT_EQ(records[0]["bpp_in"].toInt(), 24);
  EXPECT_GT(records[0]["output_bytes"].toInt(), 0);
  EXPECT_NE(records[2]["reason"].toString().toStdString().find("not a valid TGA file"),
            std::string::npos);
  EXPECT_EQ(records[5]["input"].toString(), QString("in/") + QChar(0xFFFD) + "-odd.tga");
  EXPECT_TRUE(records[6]["totals"].toBool());
  EXPECT_EQ(records[6]["converted"].toInt(), 4);
  EXPECT_EQ(records[6]["failed"].toInt(), 2);
  // Apart from times, the same with three workers.
  std::vector<QJsonObject> three = Records(reports[1]);
  ASSERT_EQ(three.size(), records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    QJsonObject a = records[i], b = three[i];
    a.remove("ms"), b.remove("ms");
    EXPECT_EQ(a, b) << i;
  }

  ProgramResult piped = Run({"-i", "in/0.tga", "-o", "out", "--report=-"});
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(Records(piped.out).size(), 2u);
  EXPECT_NE(piped.err.find("Files converted: 1 of 1"), std::string::npos) << piped.err;

  ProgramResult nowhere = Run({"-i", "in/0.tga", "--report=missing/run.jsonl"});
  EXPECT_EQ(nowhere.status, 2);
  EXPECT_EQ(nowhere.Lines(), std::vector<std::string>{"Error: Invalid report file"});
}

// A run stopped by a signal still ends its report: the files it did not get to are
// skipped, in order, and the totals count them.
TEST_F(BatchTest, AStoppedRunsReportNamesTheFilesItSkipped) {
  for (int n = 1; n < 4; ++n) WriteNumbered("in/" + std::to_string(n) + ".tga", n);
  WriteText("in/0.tga", "broken");
  MakeFolder("out");
  MakeFolder("hold");
  ProgramResult r;
  {
    fixture::WriteHold hold(File("hold"));
    Program program({"-q", "-i", "in", "-o", "out", "--jobs=2", "--report=-"}, File(""),
                    File("xdg"));
    ASSERT_TRUE(hold.WaitUntilReached());  // 1.tga is about to be put in place
    program.Signal(SIGTERM);
    r = program.Finish();
  }
  EXPECT_EQ(r.status, 128 + SIGTERM) << r.err;
  const std::vector<QJsonObject> records = Records(r.out);
  ASSERT_EQ(records.size(), 5u) << r.out;
  const char* statuses[] = {"failed", "skipped", "skipped", "skipped"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(records[i]["input"].toString().toStdString(), "in/" + std::to_string(i) + ".tga");
    EXPECT_EQ(records[i]["status"].toString().toStdString(), statuses[i]) << i;
  }
  EXPECT_EQ(records[4]["failed"].toInt(), 1);
  EXPECT_EQ(records[4]["skipped"].toInt(), 3);
  EXPECT_EQ(records[4]["converted"].toInt(), 0);
  EXPECT_EQ(FilesBelow(File("out")), std::vector<std::string>{});  // none skipped is in place
}

// Everything below `folder` as it stands: folders, and files with their bytes and times.
std::map<std::string, std::string> TreeState(const std::string& folder) {
  std::map<std::string, std::string> state;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).string();
    state[name] = entry.is_directory()
                      ? "folder"
                      : ReadAll(entry.path().string()) + "@" +
                            std::to_string(entry.last_write_time().time_since_epoch().count());
  }
  return state;
}

// A dry run names, decides and reports every file as the run after it does, with one worker or
// several, and leaves the output tree as it was: no file, folder or temporary.
TEST_F(BatchTest, DryRunForetellsTheRunAndWritesNothing) {
  for (int n = 0; n < 6; ++n) WriteNumbered("in/" + std::to_string(n) + ".tga", n);
  WriteNumbered("in/sub/deep.tga", 7);
  WriteText("in/sub/bad.tga", "broken");
  WriteNumbered("in/sub/cut.tga", 8);
  fs::resize_file(File("in/sub/cut.tga"), 30);
  WriteText("list.txt", "in/1.tga\nin/sub\n");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool someUpToDate;  // a run before, then one input changed and one output removed
    int32_t wouldConvert;
  };
  const Case cases[] = {
      {"alone", {"-i", "in"}, false, 7},
      {"with --update", {"-i", "in", "--update"}, true, 2},
      {"with --shard and a counted name",
       {"-i", "in", "--shard=1/2", "--filename-mask=%n%-%filename%.%ext%"},
       false,
       3},
      {"with --files-from", {"--files-from=list.txt"}, false, 2},
      {"with a name that shows the picture",
       {"-i", "in", "--filename-mask=%filename%-%width%.%ext%"},
       false,
       7},
  };
  for (const Case& c : cases) {
    for (const char* jobs : {"--jobs=1", "--jobs=3"}) {
      const std::string what = std::string(c.what) + " " + jobs;
      fs::remove_all(File("out"));
      MakeFolder("out");
      if (c.someUpToDate) {
        Run({"-q", "-i", "in", "-o", "out"});
        fs::last_write_time(File("in/2.tga"),
                            fs::last_write_time(File("out/2.png")) + std::chrono::seconds(5));
        fs::remove(File("out/sub/deep.png"));
      }
      const auto before = TreeState(File("out"));
      std::vector<std::string> args = {"-o", "out", jobs};
      args.insert(args.end(), c.args.begin(), c.args.end());

      std::vector<std::string> dryArgs = args;
      dryArgs.insert(dryArgs.end(), {"--dry-run", "--report=dry.jsonl"});
      const ProgramResult dry = Run(dryArgs);
      EXPECT_EQ(TreeState(File("out")), before) << what;
      const std::vector<std::string> lines = dry.Lines();
      ASSERT_GE(lines.size(), 2u) << what;
      const size_t said = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("[DRY RUN] Would Save As: ");
      });
      EXPECT_EQ(said, static_cast<size_t>(c.wouldConvert)) << what << dry.out;
      const std::string total = lines[lines.size() - (c.someUpToDate ? 2 : 1)];
      EXPECT_TRUE(total.starts_with("Files to convert: " + std::to_string(c.wouldConvert) + " of "))
          << what << ": " << total;
      EXPECT_EQ(dry.out.find("Files converted"), std::string::npos) << what;

      std::vector<std::string> realArgs = args;
      realArgs.push_back("--report=real.jsonl");
      const ProgramResult real = Run(realArgs);
      EXPECT_EQ(dry.status, real.status) << what;
      std::vector<QJsonObject> foretold = Records(ReadAll(File("dry.jsonl")));
      const std::vector<QJsonObject> done = Records(ReadAll(File("real.jsonl")));
      ASSERT_EQ(foretold.size(), done.size()) << what;
      for (size_t i = 0; i + 1 < done.size(); ++i) {
        QJsonObject a = foretold[i], b = done[i];
        if (a["status"].toString() == "would-convert") {
          EXPECT_EQ(b["status"].toString().toStdString(), "converted") << what << " " << i;
          EXPECT_TRUE(Exists(b["output"].toString().toStdString())) << what << " " << i;
          a.remove("status"), b.remove("status");
        }
        for (const char* varies : {"ms", "output_bytes"}) a.remove(varies), b.remove(varies);
        EXPECT_EQ(a, b) << what << " " << i;
      }
      const QJsonObject& dryTotals = foretold.back();
      EXPECT_EQ(dryTotals["would_convert"].toInt(), c.wouldConvert) << what;
      for (const auto& [dryName, realName] : {std::pair{"would_convert", "converted"},
                                              {"failed", "failed"},
                                              {"up_to_date", "up_to_date"}}) {
        EXPECT_EQ(dryTotals[dryName].toInt(), done.back()[realName].toInt()) << what << dryName;
      }
    }
  }

  // With -d the dry line stands where the written file's would.
  fs::remove_all(File("out"));
  MakeFolder("out");
  const ProgramResult debug = Run({"-d", "-i", "in/0.tga", "-o", "out", "--dry-run"});
  EXPECT_EQ(debug.status, 0);
  const std::vector<std::string> lines = debug.Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{"[DRY RUN] Would Save As: " + File("out/") + "0.png",
                                      "Dry run complete: nothing was written",
                                      "Files to convert: 1 of 1"}));
  EXPECT_EQ(FilesBelow(File("out")), std::vector<std::string>{});
}

TEST_F(BatchTest, DoubleDashEndsTheOptions) {
  WriteNumbered("-x.tga", 1);
  WriteNumbered("a.tga", 2);
  MakeFolder("out");
  // What `rondix -o out -- *.tga` gets from the shell; without "--" the name is an unknown option.
  ProgramResult r = Run({"-q", "-o", "out", "--", "-x.tga", "a.tga"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(FilesBelow(File("out")), (std::vector<std::string>{"-x.png", "a.png"}));
  // After "--" every word is an input that must exist, as after "-i".
  ProgramResult missing = Run({"-q", "-o", "out", "--", "a.tga", "-v"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.Lines(), std::vector<std::string>{"Error: Invalid input file"});
}

// A text without a counter lets every worker draw at once: the same bytes as one worker.
TEST_F(BatchTest, TextWatermarkDrawnOnEveryWorkerIsThatOfOneWorker) {
  MakeFolder("in");
  for (int n = 0; n < 40; ++n) {
    fixture::TgaDescription desc;
    desc.width = 180 + n % 5;
    desc.height = 40;
    desc.pixels.assign(size_t{180 + static_cast<size_t>(n % 5)} * 40,
                       fixture::Rgba{static_cast<uint8_t>(n * 6), 220, 240});
    ASSERT_TRUE(fixture::WriteTga(File("in/" + std::to_string(n) + ".tga"), desc));
  }
  for (const char* font : {"--wm-font=Verdana", "--wm-font=Arial"}) {
    for (const char* jobs : {"1", "4"}) {
      const std::string out = std::string("out") + jobs + font;
      MakeFolder(out);
      ProgramResult r = Run({"-q", "-i", "in", "-o", out, std::string("--jobs=") + jobs,
                             "--wm-text=Pelloran TGA to PNG %width%", font,
                             "--wm-text-antialiasing", "--fr-solid-left=3", "--fr-solid-top=3"});
      EXPECT_EQ(r.status, 0) << font << " " << jobs << ": " << r.err;
    }
    const std::string one = std::string("out1") + font;
    const std::string four = std::string("out4") + font;
    const std::vector<std::string> written = FilesBelow(File(one));
    EXPECT_EQ(written.size(), 40u);
    EXPECT_EQ(FilesBelow(File(four)), written);
    for (const std::string& name : written) {
      EXPECT_EQ(ReadAll(File(four + "/" + name)), ReadAll(File(one + "/" + name))) << name;
    }
  }
}

TEST_F(BatchTest, PixelsAndDebugLinesAreThoseOfOneFileRuns) {
  std::vector<std::string> names;
  for (int n = 1; n <= 6; ++n) {
    names.push_back("in/f" + std::to_string(n) + ".tga");
    WriteNumbered(names.back(), n);
  }
  WriteText("in/f4.tga", "broken");
  MakeFolder("one");
  MakeFolder("many");
  const std::vector<std::string> options = {"--rotation=90", "--greyscale", "--png-bpp=8"};
  for (const std::string& name : names) {
    std::vector<std::string> args = {"-q", "-i", name, "-o", "one"};
    args.insert(args.end(), options.begin(), options.end());
    Run(args);
  }
  std::vector<std::string> args = {"-q", "-d", "-i", "in", "-o", "many", "--jobs=4"};
  args.insert(args.end(), options.begin(), options.end());
  ProgramResult r = Run(args);
  EXPECT_EQ(r.status, 1);

  const std::vector<std::string> written = FilesBelow(File("one"));
  EXPECT_EQ(written.size(), 5u);
  EXPECT_EQ(FilesBelow(File("many")), written);
  for (const std::string& name : written) {
    EXPECT_EQ(ReadAll(File("many/" + name)), ReadAll(File("one/" + name))) << name;
  }

  // Each file's lines stay together, in input order.
  std::vector<std::string> perFile;
  for (const std::string& line : r.Lines()) {
    if (line.starts_with("Processing: ") || line.starts_with("File Format: ") ||
        line.starts_with("[OK] ") || line.starts_with("[ERROR] ")) {
      perFile.push_back(line);
    }
  }
  std::vector<std::string> expected;
  const std::string out = fs::canonical(File("many")).string() + "/";
  for (int n = 1; n <= 6; ++n) {
    const std::string f = "f" + std::to_string(n);
    expected.push_back("Processing: in/" + f + ".tga");
    expected.push_back(n == 4 ? "File Format: [ERROR] UNRECOGNIZED" : "File Format: TGA");
    expected.push_back(n == 4 ? "[ERROR] Unable to convert the file!"
                              : "[OK] Saving As: " + out + f + ".png");
  }
  EXPECT_EQ(perFile, expected);
}

TEST_F(BatchTest, TwoInputsForOneNameDoNotLoseTheLaterOneSilently) {
  WriteNumbered("x/a.tga", 1);
  WriteNumbered("y/a.tga", 2);
  MakeFolder("out");
  ProgramResult r = Run({"-i", "x", "-i", "y", "-o", "out", "--no-subfolders"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("Files converted: 1 of 2\n"), std::string::npos);
  EXPECT_NE(r.err.find("rondix: y/a.tga: same output name as x/a.tga"), std::string::npos) << r.err;

  // One-file run of x/a.tga gives the same bytes: the earlier input owns the name.
  MakeFolder("alone");
  Run({"-q", "-i", "x/a.tga", "-o", "alone"});
  EXPECT_EQ(ReadAll(File("out/a.png")), ReadAll(File("alone/a.png")));
}

// Runs the program with standard error on a terminal; gives what reached the terminal.
std::string ErrorOnTerminal(const std::vector<std::string>& args, const std::string& cwd,
                            const std::string& xdg) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return "<no pty>";
  const std::string slaveName = ptsname(master);
  const pid_t pid = fork();
  if (pid == 0) {
    const int slave = open(slaveName.c_str(), O_RDWR | O_NOCTTY);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(slave, 2);
    for (int fd = 3; fd < 256; ++fd) close(fd);
    if (chdir(cwd.c_str()) != 0) _exit(126);
    setenv("XDG_CONFIG_HOME", (xdg + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (xdg + "/runtime").c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(RONDIX_EXE)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(RONDIX_EXE, argv.data());
    _exit(127);
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, -1) <= 0) break;
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;  // EIO once the program has closed its side
    text.append(buffer, static_cast<size_t>(n));
  }
  close(master);
  waitpid(pid, nullptr, 0);
  return text;
}

TEST_F(BatchTest, ProgressLineOnlyOnATerminal) {
  WriteNumbered("in/a.tga", 1);
  WriteNumbered("in/b.tga", 2);
  WriteNumbered("in/c.tga", 3);
  mkdir((xdg_ + "/config").c_str(), 0700);
  mkdir((xdg_ + "/runtime").c_str(), 0700);
  const std::string shown = ErrorOnTerminal({"-i", "in", "--jobs=2"}, scratch_.path(), xdg_);
  // Whatever time the run took: the line shows it, not a bound on it.
  EXPECT_TRUE(std::regex_search(shown, std::regex("3 of 3 files, [0-9:]+ elapsed"))) << shown;
  EXPECT_NE(shown.find("\r\033[K"), std::string::npos) << shown;

  EXPECT_EQ(ErrorOnTerminal({"-q", "-i", "in"}, scratch_.path(), xdg_), "");  // quiet
  EXPECT_EQ(ErrorOnTerminal({"-i", "in/a.tga"}, scratch_.path(), xdg_), "");  // one file
  EXPECT_EQ(Run({"-i", "in"}).err, "");                                       // not a terminal
}

// Every file waiting for its turn holds descriptors open. With many workers under a small
// limit every file is still written: the soft limit is raised to the hard one, and where the
// two are equal the files held open at once are bounded by the descriptors left.
TEST_F(BatchTest, ManyWorkersUnderASmallDescriptorLimitWriteEveryFile) {
  MakeFolder("in");
  fixture::TgaDescription tiny;
  tiny.width = tiny.height = 1;
  tiny.pixels = {{7, 8, 9}};
  constexpr int kFiles = 300;
  for (int i = 0; i < kFiles; ++i) {
    ASSERT_TRUE(fixture::WriteTga(File("in/p" + std::to_string(i) + ".tga"), tiny));
  }
  rlimit start{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &start), 0);
  struct Case {
    const char* out;
    rlim_t hard;
  } cases[] = {{"equal", 256}, {"raised", start.rlim_max}};
  for (const Case& c : cases) {
    MakeFolder(c.out);
    const rlimit limit{256, c.hard};
    Program program({"-q", "-i", "in", "-o", c.out, "--jobs=200"}, scratch_.path(), xdg_, false,
                    RONDIX_EXE, 0, [&] { setrlimit(RLIMIT_NOFILE, &limit); });
    const ProgramResult& r = program.Finish();
    EXPECT_EQ(r.status, 0) << c.out << ": " << r.err.substr(0, 400);
    EXPECT_EQ(FilesBelow(File(c.out)).size(), size_t{kFiles}) << c.out;
  }
}

// What the kernel says the program may open, read while it is held writing its file.
TEST_F(BatchTest, TheSoftDescriptorLimitIsRaisedToTheHardOne) {
  WritePicture("a.tga");
  MakeFolder("hold");
  fixture::WriteHold hold(File("hold"));
  rlimit start{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &start), 0);
  const rlimit small{std::min<rlim_t>(256, start.rlim_max), start.rlim_max};
  Program program({"-q", "-i", "a.tga"}, scratch_.path(), xdg_, false, RONDIX_EXE, 0,
                  [&] { setrlimit(RLIMIT_NOFILE, &small); });
  ASSERT_TRUE(hold.WaitUntilReached());
  std::ifstream limits("/proc/" + std::to_string(program.pid()) + "/limits");
  std::string soft, hard;
  for (std::string line; std::getline(limits, line);) {
    if (line.rfind("Max open files", 0) == 0) {
      std::istringstream(line.substr(14)) >> soft >> hard;
    }
  }
  hold.Release();
  EXPECT_EQ(program.Finish().status, 0);
  ASSERT_NE(soft, "");
  // An unlimited hard limit gives the most the kernel allows one process.
  if (hard == "unlimited") {
    EXPECT_NE(soft, "256");
  } else {
    EXPECT_EQ(soft, hard);
  }
}

}  // namespace
}  // namespace rondix::console_test
