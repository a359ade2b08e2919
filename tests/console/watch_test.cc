// Watching folders, driven with real files. A test acts only once the watch has said it is
// ready or has converted what came before (the lines it prints), never after a time: the
// watch takes the kernel's notices in order, so a file seen converted means every change
// made before it has been seen too.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "console/console_fixture.h"
#include "console/run_files.h"
#include "support/frozen_mount.h"

namespace rondix::console_test {
namespace {

class WatchTest : public ConsoleTest {
 protected:
  WatchTest() {
    mkdir(File("in").c_str(), 0755);
    mkdir(File("staging").c_str(), 0755);
  }

  // Starts a watch of `in` (no quiet time, several workers) and waits until it is ready.
  Program& Start(const std::vector<std::string>& more = {},
                 const std::string& ready = "Watching ") {
    std::vector<std::string> args{"-i", "in", "--watch", "--watch-delay=0", "--jobs=4"};
    args.insert(args.end(), more.begin(), more.end());
    if (more.empty() || more.front() != "-q") args.push_back("--report=run.jsonl");
    watch_ = std::make_unique<Program>(args, scratch_.path(), xdg_);
    EXPECT_TRUE(watch_->WaitForOutput(ready)) << watch_->Finish().err;
    return *watch_;
  }

  // Waits until `input` ("in/a.tga") has been converted `times` times.
  bool Converted(const std::string& input, size_t times = 1) {
    return watch_->WaitForOutput("Converted: " + input + " -> ", times);
  }

  const ProgramResult& Stop(int signal = SIGTERM) {
    watch_->Signal(signal);
    return watch_->Finish();
  }

  // A 16 x 16 picture told apart by `shade`.
  static fixture::TgaDescription Shade(uint8_t shade) {
    fixture::TgaDescription desc;
    desc.width = 16;
    desc.height = 16;
    for (int i = 0; i < 256; ++i) {
      desc.pixels.push_back({shade, static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 255});
    }
    return desc;
  }

  // Written elsewhere and renamed into place, as editors save.
  void Save(const std::string& name, uint8_t shade) const {
    ASSERT_TRUE(fixture::WriteTga(File("staging/save.part"), Shade(shade)));
    ASSERT_EQ(std::rename(File("staging/save.part").c_str(), File(name).c_str()), 0);
  }

  // The output has exactly the pixels of picture `shade`.
  bool Holds(const std::string& png, uint8_t shade) const {
    return fixture::ReadRgba(File(png)).pixels == Shade(shade).pixels;
  }

  // Status of each input's records in the report, in order, and the report's last record.
  struct Report {
    std::map<std::string, std::vector<std::string>> byInput;
    QJsonObject totals;
  };
  Report ReadReport(const std::string& text) const {
    Report report;
    for (const QJsonObject& record : Records(text)) {
      if (record.contains("totals")) {
        report.totals = record;
      } else {
        report.byInput[record["input"].toString().toStdString()].push_back(
            record["status"].toString().toStdString());
      }
    }
    return report;
  }
  Report ReadReport() const { return ReadReport(fixture::ReadAll(File("run.jsonl"))); }

  std::unique_ptr<Program> watch_;
};

using Statuses = std::vector<std::string>;
const Statuses kOnce = {"converted"};

// A writer that writes in pieces and waits between them: nothing is converted before the
// file is closed, and then once, whole.
TEST_F(WatchTest, AFileWrittenInPiecesIsConvertedOnceWholeAfterItIsClosed) {
  Start();
  const std::vector<uint8_t> bytes = fixture::EncodeTga(Shade(7));
  const int fd = open(File("in/slow.tga").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, bytes.data(), 100), 100);
  Save("in/marker.tga", 1);  // seen after the first piece
  ASSERT_TRUE(Converted("in/marker.tga"));
  EXPECT_FALSE(Exists(File("in/slow.png")));
  const auto rest = static_cast<ssize_t>(bytes.size() - 100);
  ASSERT_EQ(write(fd, bytes.data() + 100, static_cast<size_t>(rest)), rest);
  close(fd);
  ASSERT_TRUE(Converted("in/slow.tga"));
  EXPECT_TRUE(Holds("in/slow.png", 7));

  const ProgramResult& r = Stop();
  EXPECT_EQ(r.status, 0) << r.err;
  const Report report = ReadReport();
  EXPECT_EQ(report.byInput.at("in/slow.tga"), kOnce);
  EXPECT_EQ(report.byInput.at("in/marker.tga"), kOnce);
}

// An editor's save through a temporary and a rename gives one conversion; a file saved
// again is converted again, with its new pixels.
TEST_F(WatchTest, EachSaveThroughARenameIsConvertedOnce) {
  Start();
  Save("in/doc.tga", 10);
  ASSERT_TRUE(Converted("in/doc.tga"));
  EXPECT_TRUE(Holds("in/doc.png", 10));
  Save("in/doc.tga", 20);
  ASSERT_TRUE(Converted("in/doc.tga", 2));
  EXPECT_TRUE(Holds("in/doc.png", 20));

  Stop();
  EXPECT_EQ(ReadReport().byInput.at("in/doc.tga"), Statuses({"converted", "converted"}));
  EXPECT_FALSE(Exists(File("staging/doc.png")));
}

// Hundreds of files and a folder of them moved in at once, while the workers convert the
// first ones: each is converted exactly once, the folder's files beside them in its subfolder.
TEST_F(WatchTest, ABurstOfFilesMovedInAtOnceIsConvertedEachOnce) {
  constexpr int kFiles = 300, kInFolder = 20;
  for (int i = 0; i < kFiles; ++i) {
    ASSERT_TRUE(fixture::WriteTga(File("staging/f" + std::to_string(i) + ".tga"),
                                  Shade(static_cast<uint8_t>(i))));
  }
  mkdir(File("staging/pack").c_str(), 0755);
  for (int i = 0; i < kInFolder; ++i) {
    ASSERT_TRUE(fixture::WriteTga(File("staging/pack/p" + std::to_string(i) + ".tga"),
                                  Shade(static_cast<uint8_t>(i))));
  }
  Start();
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = "f" + std::to_string(i) + ".tga";
    ASSERT_EQ(std::rename(File("staging/" + name).c_str(), File("in/" + name).c_str()), 0);
  }
  ASSERT_EQ(std::rename(File("staging/pack").c_str(), File("in/pack").c_str()), 0);
  ASSERT_TRUE(watch_->WaitForOutput("Converted: ", kFiles + kInFolder)) << watch_->Finish().err;

  const ProgramResult& r = Stop(SIGINT);
  EXPECT_EQ(r.status, 0) << r.err;
  const Report report = ReadReport();
  EXPECT_EQ(report.byInput.size(), size_t{kFiles + kInFolder});
  for (const auto& [input, statuses] : report.byInput) EXPECT_EQ(statuses, kOnce) << input;
  EXPECT_EQ(report.totals["converted"].toInt(), kFiles + kInFolder);
  EXPECT_TRUE(Holds("in/f299.png", static_cast<uint8_t>(299)));
  EXPECT_TRUE(Holds("in/pack/p19.png", 19));
}

// Looks at everything (SIGHUP here, one after each save) list folders while files are saved
// into them: a file saved during a listing is converted once, not by the look and then again
// for its notice.
TEST_F(WatchTest, AFileSavedWhileALookListsItsFolderIsConvertedOnce) {
  constexpr int kFolders = 60, kInEach = 20, kSaves = 150;
  const auto folder = [](int i) { return "in/d" + std::to_string(i % kFolders) + "/"; };
  for (int i = 0; i < kFolders; ++i) {
    mkdir(File(folder(i)).c_str(), 0755);
    for (int j = 0; j < kInEach; ++j) {
      ASSERT_TRUE(fixture::WriteTga(File(folder(i) + std::to_string(j) + ".tga"), Shade(1)));
    }
  }
  Start();
  for (int i = 0; i < kSaves; ++i) {
    Save(folder(i * 7) + "new" + std::to_string(i) + ".tga", 2);
    watch_->Signal(SIGHUP);
  }
  for (int i = 0; i < kSaves; ++i) {
    ASSERT_TRUE(Converted(folder(i * 7) + "new" + std::to_string(i) + ".tga"));
  }
  Stop();
  const Report report = ReadReport();
  for (int i = 0; i < kSaves; ++i) {
    const std::string input = folder(i * 7) + "new" + std::to_string(i) + ".tga";
    EXPECT_EQ(report.byInput.at(input), kOnce) << input;
  }
}

// A folder made during the watch is watched from then on: a file saved into it afterwards is
// converted beside it (or into the same subfolder of -o).
TEST_F(WatchTest, AFolderMadeDuringTheWatchIsWatched) {
  mkdir(File("out").c_str(), 0755);
  Start({"-o", "out"});
  mkdir(File("in/new").c_str(), 0755);
  mkdir(File("in/new/deeper").c_str(), 0755);
  Save("in/marker.tga", 1);  // the folders are watched once this is converted
  ASSERT_TRUE(Converted("in/marker.tga"));
  Save("in/new/deeper/a.tga", 3);
  ASSERT_TRUE(Converted("in/new/deeper/a.tga"));
  EXPECT_TRUE(Holds("out/new/deeper/a.png", 3));
  Stop();
  EXPECT_EQ(ReadReport().byInput.at("in/new/deeper/a.tga"), kOnce);
}

// The folder named on the command line removed and made again (by a build step that cleans
// it, say) is watched again once it is back: made again at once, before the watch has seen
// it go, and made again after the watch has said it went.
class WatchedFolderBackTest : public WatchTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WatchedFolderBackTest, ANamedFolderRemovedAndMadeAgainIsWatchedAgain) {
  const bool afterItWent = GetParam();
  Start();
  Save("in/a.tga", 1);
  ASSERT_TRUE(Converted("in/a.tga"));
  std::filesystem::remove_all(File("in"));
  if (afterItWent) {
    ASSERT_TRUE(watch_->WaitForError("in/: the folder went; it is watched again when it is back"));
  }
  mkdir(File("in").c_str(), 0755);
  ASSERT_TRUE(watch_->WaitForOutput("Looking at every file again"));
  Save("in/marker.tga", 1);  // once this is converted, the new folder is watched
  ASSERT_TRUE(Converted("in/marker.tga"));
  Save("in/b.tga", 2);
  ASSERT_TRUE(Converted("in/b.tga"));
  EXPECT_TRUE(Holds("in/b.png", 2));
  const ProgramResult& result = Stop();
  EXPECT_NE(result.err.find("in/: the folder is back; it is watched again"), std::string::npos)
      << result.err;
  EXPECT_EQ(ReadReport().byInput.at("in/b.tga"), kOnce);
}

INSTANTIATE_TEST_SUITE_P(Watch, WatchedFolderBackTest, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "AfterItWent" : "AtOnce"; });

// A broken file fails with its reason on standard error and the watch goes on.
TEST_F(WatchTest, ABrokenFileFailsAndTheWatchGoesOn) {
  Start();
  WriteText("staging/bad", "not a picture at all");
  ASSERT_EQ(std::rename(File("staging/bad").c_str(), File("in/bad.tga").c_str()), 0);
  Save("in/good.tga", 5);
  ASSERT_TRUE(Converted("in/good.tga"));
  const ProgramResult& r = Stop();
  EXPECT_NE(r.err.find("rondix: in/bad.tga: "), std::string::npos) << r.err;
  EXPECT_EQ(r.status, 1);  // as a run with a failed file ends
  const Report report = ReadReport();
  EXPECT_EQ(report.byInput.at("in/bad.tga"), Statuses{"failed"});
  EXPECT_EQ(report.byInput.at("in/good.tga"), kOnce);
  EXPECT_EQ(report.totals["failed"].toInt(), 1);
  EXPECT_FALSE(Exists(File("in/bad.png")));
}

// SIGINT and SIGTERM end the watch as a finished run ends: its last lines, and the report
// with its totals.
TEST_F(WatchTest, AStopSignalEndsTheWatchWithItsTotals) {
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    Start();
    Save("in/a.tga", 9);
    ASSERT_TRUE(Converted("in/a.tga"));
    const ProgramResult& r = Stop(signal);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = r.Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Conversion complete");
    EXPECT_EQ(lines.back(), "Files converted: 1 of 1");
    const std::string text = fixture::ReadAll(File("run.jsonl"));
    EXPECT_TRUE(
        text.ends_with("{\"totals\":true,\"files\":1,\"converted\":1,\"failed\":0,\"up_to_date\":0,"
                       "\"skipped\":0}\n"))
        << text;
    // The next watch starts from an empty folder again.
    std::remove(File("in/a.tga").c_str());
    std::remove(File("in/a.png").c_str());
  }
}

// A file still waiting for its quiet time when the watch ends is recorded as skipped: the
// kernel told of it before the signal came, and the watch reads notices first. It is left
// to the next start's first pass, so the watch still ends cleanly.
TEST_F(WatchTest, AFileStillWaitingWhenTheWatchEndsIsRecordedAsSkipped) {
  Start({"--watch-delay=3600000"});
  Save("in/late.tga", 1);
  const ProgramResult& r = Stop();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Lines().back(), "Conversion stopped");
  const Report report = ReadReport();
  EXPECT_EQ(report.byInput.at("in/late.tga"), Statuses{"skipped"});
  EXPECT_EQ(report.totals["skipped"].toInt(), 1);
  EXPECT_FALSE(Exists(File("in/late.png")));
}

// The first pass leaves what is up to date, as --update does. SIGHUP looks at every file
// again with the same rules: an output removed since is made again, the others are left
// (and not recorded again).
TEST_F(WatchTest, TheFirstPassAndSIGHUPConvertOnlyWhatIsNotUpToDate) {
  Save("in/a.tga", 1);
  Save("in/b.tga", 2);
  ASSERT_EQ(Run({"-q", "-i", "in"}).status, 0);
  Save("in/c.tga", 3);
  Start();
  EXPECT_TRUE(Converted("in/c.tga"));
  ASSERT_EQ(std::remove(File("in/a.png").c_str()), 0);
  watch_->Signal(SIGHUP);
  ASSERT_TRUE(Converted("in/a.tga"));
  EXPECT_TRUE(Holds("in/a.png", 1));
  Stop();
  const Report report = ReadReport();
  EXPECT_EQ(report.byInput.at("in/a.tga"), Statuses({"up-to-date", "converted"}));
  EXPECT_EQ(report.byInput.at("in/b.tga"), Statuses{"up-to-date"});
  EXPECT_EQ(report.byInput.at("in/c.tga"), kOnce);
}

// A name linked into a folder raises no notice of a file written there: only a look at
// everything finds it, and --watch-poll makes one every so often.
TEST_F(WatchTest, APollFindsWhatRaisedNoNotice) {
  Start({"--watch-poll=1"});
  ASSERT_TRUE(fixture::WriteTga(File("staging/a.tga"), Shade(6)));
  ASSERT_EQ(link(File("staging/a.tga").c_str(), File("in/a.tga").c_str()), 0);
  ASSERT_TRUE(Converted("in/a.tga"));
  EXPECT_TRUE(Holds("in/a.png", 6));
  Stop();
  EXPECT_EQ(ReadReport().byInput.at("in/a.tga"), kOnce);
}

// A folder on a file system where changes made elsewhere raise no notice (here FUSE) is
// named when the watch starts, with the option that looks again; a watch that polls is not
// told.
TEST_F(WatchTest, AFolderOnFuseIsNamedUnlessTheWatchPolls) {
  fixture::FrozenMount mount(File("mnt"));  // answers as long as nothing is made in it
  if (!mount.unavailable().empty()) GTEST_SKIP() << mount.unavailable();
  for (const bool polls : {false, true}) {
    SCOPED_TRACE(polls);
    std::vector<std::string> args{"-i", "mnt", "--watch"};
    if (polls) args.push_back("--watch-poll=60");
    watch_ = std::make_unique<Program>(args, scratch_.path(), xdg_);
    ASSERT_TRUE(watch_->WaitForOutput("Watching 1 folder "));
    const ProgramResult& r = Stop();
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string note =
        "rondix: mnt/: on FUSE, where changes made elsewhere raise no notice; "
        "--watch-poll=SECONDS looks at everything again that often\n";
    EXPECT_EQ(r.err, polls ? "" : note);
  }
}

// A file named with -i is watched alone: others saved beside it are not converted.
TEST_F(WatchTest, AFileNamedAloneIsWatchedAlone) {
  Save("in/one.tga", 1);
  watch_ = std::make_unique<Program>(
      std::vector<std::string>{"-i", "in/one.tga", "--watch", "--watch-delay=0"}, scratch_.path(),
      xdg_);
  ASSERT_TRUE(watch_->WaitForOutput("Watching 1 folder "));
  Save("in/other.tga", 2);
  Save("in/one.tga", 3);
  ASSERT_TRUE(Converted("in/one.tga", 2));
  EXPECT_TRUE(Holds("in/one.png", 3));
  Stop();
  EXPECT_FALSE(Exists(File("in/other.png")));
}

// A dry run names what it would write and writes nothing.
TEST_F(WatchTest, ADryRunWatchWritesNothing) {
  Start({"--dry-run"});
  Save("in/a.tga", 4);
  ASSERT_TRUE(watch_->WaitForOutput("[DRY RUN] Would Save As: " + File("in/a.png")));
  const ProgramResult& r = Stop();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(FilesBelow(File("in")), std::vector<std::string>{"a.tga"});
  EXPECT_EQ(ReadReport().byInput.at("in/a.tga"), Statuses{"would-convert"});
}

// With -q only the records are printed (here on standard output), each as its file is
// settled.
TEST_F(WatchTest, QuietPrintsNothingButTheRecords) {
  Save("in/a.tga", 1);
  Start({"-q", "--report=-"}, "\"input\":\"in/a.tga\"");
  Save("in/b.tga", 2);
  ASSERT_TRUE(watch_->WaitForOutput("\"input\":\"in/b.tga\""));
  const ProgramResult& r = Stop();
  EXPECT_EQ(r.err, "");
  const Report report = ReadReport(r.out);
  EXPECT_EQ(report.byInput.size(), 2u);
  EXPECT_EQ(report.totals["converted"].toInt(), 2);
}

// Names a counter or a random value decides cannot be told beforehand, shares of a tree
// cannot be kept as files arrive, and the watch's values must be numbers in their range.
TEST_F(WatchTest, WrongValuesAreRefusedBeforeAnythingIsWatched) {
  const struct {
    std::vector<std::string> options;
    std::string line;
  } cases[] = {
      {{"--filename-mask=%n%-%filename%.%ext%"},
       "Error: --watch cannot tell which %n% or %rnd% name a file would get"},
      {{"--filename-mask=%rnd%.%ext%"},
       "Error: --watch cannot tell which %n% or %rnd% name a file would get"},
      {{"--shard=0/2"},
       "Error: --watch takes every file saved, so it cannot share a tree with --shard"},
      {{"--watch-delay=-1"}, "Error: Invalid watch delay value"},
      {{"--watch-delay=soon"}, "Error: Invalid watch delay value"},
      {{"--watch-poll=0"}, "Error: Invalid watch poll value"},
      {{"--watch-poll=86401"}, "Error: Invalid watch poll value"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"-i", "in", "--watch"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ProgramResult r = Run(args);
    EXPECT_EQ(r.status, 2) << c.line;
    EXPECT_EQ(r.Lines().back(), c.line);
  }
}

}  // namespace
}  // namespace rondix::console_test
