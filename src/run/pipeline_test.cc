#include "run/pipeline.h"

#include <FreeImage.h>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <latch>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "image/bitmap.h"
#include "platform/clock.h"
#include "platform/file_time.h"
#include "run/conversion_run.h"
#include "run/output_encoding.h"
#include "run/run_plan.h"
#include "support/tga_writer.h"

namespace rondix {
namespace {

namespace fs = std::filesystem;

using fixture::Rgba;

// Uncompressed 24-bit TGA of one colour.
void WriteSolidTga(const std::string& path, int width, int height, Rgba colour) {
  fixture::TgaDescription desc;
  desc.width = width;
  desc.height = height;
  desc.pixels.assign(static_cast<size_t>(width * height), colour);
  ASSERT_TRUE(fixture::WriteTga(path, desc));
}

using fixture::ReadAll;

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Names in `folder` that look like our temporary files.
std::vector<std::string> TempLeftovers(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.find(".rondix-") != std::string::npos) found.push_back(name);
  }
  return found;
}

class PipelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch.path().empty());
    in = scratch.File("in/");
    out = scratch.File("out/");
    fs::create_directories(in);
    fs::create_directories(out);

    ResetSettings(settings, true);
    ProjectState& s = project.state;
    s.consoleRun = 1;
    s.modeMarker = "DEBUG";
    s.currentOutputFolder = out;
    s.fileCounter = 1;
    s.randomValue = 42;
    s.outputExtension = "png";
  }
  RunContext Context() {
    RunContext ctx{settings, project, progress, nullptr, [this](const std::string& line) {
                     lines.push_back(line);
                     if (onLine) onLine(line);
                   }};
    ctx.onSettled = [this](const FileOutcome& file, const RunTally&) { settled.push_back(file); };
    return ctx;
  }

  // Adds a file to the run (the InputList of a real run holds one; the worker takes many).
  void AddInput(const std::string& path, const std::string& subfolder = "") {
    project.inputs[path] = InputEntry{subfolder};
  }

  // The number of files written.
  int32_t Run() {
    RunContext ctx = Context();
    return RunConversion(ctx).written;
  }

  fixture::ScratchFolder scratch;
  std::string in, out;
  SettingsStore settings;
  Project project;
  ConversionProgress progress;
  std::vector<std::string> lines;
  std::vector<FileOutcome> settled;  // every file of the runs, as the driver is told of it
  std::function<void(const std::string&)> onLine;
};

TEST_F(PipelineTest, WritesPngWithTheInputPixels) {
  fixture::TgaDescription desc;
  desc.width = 3;
  desc.height = 2;
  desc.pixels = {{255, 0, 0},     {0, 255, 0},     {0, 0, 255},
                 {255, 255, 255}, {128, 128, 128}, {0, 0, 0}};
  ASSERT_TRUE(fixture::WriteTga(in + "Sunset.tga", desc));
  AddInput(in + "Sunset.tga");

  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(lines, (std::vector<std::string>{"Processing: " + in + "Sunset.tga", "File Format: TGA",
                                             "[OK] Saving As: " + out + "Sunset.png"}));
  ASSERT_EQ(settled.size(), 1u);
  const FileFacts& facts = settled[0].facts;
  EXPECT_EQ(facts.outputPath, out + "Sunset.png");
  EXPECT_EQ(facts.loadedBitsPerPixel, 24);
  EXPECT_EQ(facts.targetBitsPerPixel, 24);
  EXPECT_EQ(facts.finalWidth, 3);
  EXPECT_EQ(facts.finalHeight, 2);
  EXPECT_EQ(project.state.fileCounter, 2);

  const Bitmap png(FreeImage_Load(FIF_PNG, (out + "Sunset.png").c_str(), 0));
  ASSERT_TRUE(png);
  EXPECT_EQ(png.bpp(), 24u);
  const fixture::RgbaImage back = fixture::ReadRgba(out + "Sunset.png");
  ASSERT_EQ(back.width, 3u);
  ASSERT_EQ(back.height, 2u);
  EXPECT_EQ(back.pixels, desc.pixels);
  EXPECT_TRUE(TempLeftovers(out).empty());
}

TEST_F(PipelineTest, TransformsRunInTheirOrderAndTheNameTakesTheFinalSize) {
  // Left half red, right half blue.
  fixture::TgaDescription desc;
  desc.width = 4;
  desc.height = 2;
  const Rgba red{255, 0, 0}, blue{0, 0, 255};
  desc.pixels = {red, red, blue, blue, red, red, blue, blue};
  ASSERT_TRUE(fixture::WriteTga(in + "a.tga", desc));
  AddInput(in + "a.tga");
  settings.SetText(setting::kFilenameMask, "%width%x%height%_%bpp%.%ext%");
  // Turned first (4x2 -> 2x4, blue on top), then halved in width (-> 1x4), then flipped
  // top to bottom (red on top). Resizing first would give 2x2; flipping first changes nothing.
  settings.SetInt(setting::kDoImageRotation, 1);
  settings.SetInt(setting::kImageRotation, 90);
  settings.SetInt(setting::kDoImageResize, 1);
  settings.SetInt(setting::kImageWidth, 50);
  settings.SetInt(setting::kImageWidthUnit, 1);
  settings.SetInt(setting::kImageHeight, 100);
  settings.SetInt(setting::kImageHeightUnit, 1);
  settings.SetInt(setting::kImageResizeAlgorithm, 0);
  settings.SetInt(setting::kDoImageFlipVertical, 1);

  ASSERT_EQ(Run(), 1);
  ASSERT_EQ(settled.size(), 1u);
  EXPECT_EQ(settled[0].facts.finalWidth, 1);
  EXPECT_EQ(settled[0].facts.finalHeight, 4);
  const fixture::RgbaImage back = fixture::ReadRgba(out + "1x4_24.png");
  ASSERT_EQ(back.width, 1u);
  ASSERT_EQ(back.height, 4u);
  EXPECT_EQ(back.pixels, (std::vector<Rgba>{red, red, blue, blue}));
}

TEST_F(PipelineTest, NewOutputGetsTheUsualFileMode) {
  WriteSolidTga(in + "a.tga", 2, 2, {1, 2, 3});
  AddInput(in + "a.tga");
  ASSERT_EQ(Run(), 1);
  const mode_t mask = umask(022);
  umask(mask);
  struct stat st {};
  ASSERT_EQ(stat((out + "a.png").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST_F(PipelineTest, PngNamedTgaFails) {
  // A real PNG under a TGA name.
  WriteSolidTga(in + "src.tga", 2, 2, {9, 9, 9});
  const Bitmap image(FreeImage_Load(FIF_TARGA, (in + "src.tga").c_str(), 0));
  ASSERT_TRUE(image);
  ASSERT_TRUE(FreeImage_Save(FIF_PNG, image.get(), (in + "fake.tga").c_str(), 0));
  fs::remove(in + "src.tga");
  AddInput(in + "fake.tga");
  const int32_t counter = project.state.fileCounter;
  const int32_t random = project.state.randomValue;

  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"Processing: " + in + "fake.tga", "File Format: PNG",
                                             "[ERROR] Unable to convert the file!"}));
  EXPECT_TRUE(fs::is_empty(out));
  EXPECT_EQ(project.state.fileCounter, counter);
  EXPECT_EQ(project.state.randomValue, random);
}

TEST_F(PipelineTest, PrintsNothingOutsideConsoleDebugMode) {
  WriteSolidTga(in + "a.tga", 2, 2, {1, 2, 3});
  AddInput(in + "a.tga");
  project.state.modeMarker = "";
  EXPECT_EQ(Run(), 1);
  project.state.modeMarker = "DEBUG";
  project.state.consoleRun = 0;
  EXPECT_EQ(Run(), 1);
  EXPECT_TRUE(lines.empty());
}

TEST_F(PipelineTest, CounterAdvancesOnlyOnSuccessAndLastFileTimeFollows) {
  settings.SetText(setting::kFilenameMask, "%filename%-%n%.%ext%");
  project.state.fileCounter = 7;
  WriteSolidTga(in + "1.tga", 2, 2, {1, 2, 3});
  WriteText(in + "2.tga", "not an image");
  WriteSolidTga(in + "3.tga", 2, 2, {4, 5, 6});
  AddInput(in + "1.tga");
  AddInput(in + "2.tga");
  AddInput(in + "3.tga");

  // The previous file's time reaches the progress record when the next file starts.
  std::vector<int64_t> timesSeen;
  RunContext ctx = Context();
  ctx.onStarted = [&](const std::string&) {
    std::lock_guard<std::mutex> guard(progress.lock);
    timesSeen.push_back(progress.lastFileTime);
  };
  EXPECT_EQ(RunConversion(ctx).written, 2);
  EXPECT_EQ(timesSeen, (std::vector<int64_t>{0, 1000, 0}));  // fast files count as 1000 ms
  EXPECT_TRUE(fs::exists(out + "1-00007.png"));
  EXPECT_TRUE(fs::exists(out + "3-00008.png"));
  EXPECT_EQ(project.state.fileCounter, 9);
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 2);
  EXPECT_EQ(lines[5], "[ERROR] Unable to convert the file!");
  {
    std::lock_guard<std::mutex> guard(progress.lock);
    EXPECT_EQ(progress.filesStarted, 3);
    EXPECT_EQ(progress.currentFile, in + "3.tga");
    EXPECT_EQ(progress.filesConverted, 2);
  }
}

TEST_F(PipelineTest, OverwritesAnExistingOutput) {
  WriteSolidTga(in + "a.tga", 4, 3, {10, 20, 30});
  WriteText(out + "a.png", "old content");
  AddInput(in + "a.tga");
  EXPECT_EQ(Run(), 1);
  const Bitmap png(FreeImage_Load(FIF_PNG, (out + "a.png").c_str(), 0));
  ASSERT_TRUE(png);
  EXPECT_EQ(png.width(), 4u);
  EXPECT_TRUE(TempLeftovers(out).empty());
}

TEST_F(PipelineTest, StopLetsTheCurrentFileFinish) {
  for (int i = 1; i <= 5; ++i) {
    WriteSolidTga(in + std::to_string(i) + ".tga", 2, 2, {1, 2, 3});
    AddInput(in + std::to_string(i) + ".tga");
  }
  RunContext ctx = Context();
  ctx.onStarted = [&](const std::string& path) {
    if (path == in + "2.tga") StopConversion(progress);
  };
  EXPECT_EQ(RunConversion(ctx).written, 2);
  EXPECT_TRUE(fs::exists(out + "1.png"));
  EXPECT_TRUE(fs::exists(out + "2.png"));
  EXPECT_FALSE(fs::exists(out + "3.png"));
  std::lock_guard<std::mutex> guard(progress.lock);
  EXPECT_EQ(progress.filesStarted, 2);
}

// A run fed while it goes on (a watch's): it waits for files while its feed is open, takes
// them on several workers as they come, and a file given again replaces its own output.
TEST_F(PipelineTest, AFedRunTakesFilesAsTheyComeAndTheSameFileAgain) {
  const std::string a = in + "a.tga";
  const std::string b = in + "b.tga";
  WriteSolidTga(a, 2, 2, {200, 0, 0});
  WriteSolidTga(b, 2, 2, {0, 200, 0});
  RunContext ctx = Context();
  ctx.printLine = nullptr;
  ctx.choices.jobs = 3;
  std::mutex lock;
  std::condition_variable told;
  std::vector<std::string> outcomes;
  ctx.onSettled = [&](const FileOutcome& file, const RunTally&) {
    {
      std::lock_guard guard(lock);
      outcomes.push_back(fs::path(file.facts.inputPath).filename().string() +
                         (file.written ? " written" : " not written: " + file.reason));
    }
    told.notify_all();
  };
  const auto waitFor = [&](size_t count) {
    std::unique_lock guard(lock);
    told.wait(guard, [&] { return outcomes.size() >= count; });
  };
  JobFeed feed;
  ConversionWorker worker;
  StartConversion(ctx, worker, feed);
  feed.Add({{a, "", std::nullopt}});
  waitFor(1);
  EXPECT_FALSE(ConversionEnded(worker));  // open: the run waits for more
  WriteSolidTga(a, 2, 2, {0, 0, 200});
  feed.Add({{a, "", std::nullopt}, {b, "", std::nullopt}});
  feed.Close();
  const RunTally tally = FinishConversion(worker);
  EXPECT_EQ(outcomes,
            (std::vector<std::string>{"a.tga written", "a.tga written", "b.tga written"}));
  EXPECT_EQ(tally.total, 3);
  EXPECT_EQ(tally.written, 3);
  const fixture::RgbaImage again = fixture::ReadRgba(out + "a.png");
  ASSERT_FALSE(again.pixels.empty());
  EXPECT_EQ(again.pixels[0], (Rgba{0, 0, 200}));
  EXPECT_TRUE(TempLeftovers(out).empty());
}

// The stop question's pause: the files in hand end, no other starts; then a stop or a resume.
class PauseTest : public PipelineTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PauseTest, FilesInHandFinishAndNoOtherStartsUntilTheAnswer) {
  const bool stop = GetParam();
  constexpr int kWorkers = 3;
  constexpr int kFiles = 40;
  for (int i = 0; i < kFiles; ++i) {
    WriteSolidTga(in + std::to_string(100 + i) + ".tga", 3, 2, {1, 2, 3});
    AddInput(in + std::to_string(100 + i) + ".tga");
  }
  RunContext ctx = Context();
  ctx.printLine = nullptr;
  ctx.choices.jobs = kWorkers;
  // Files started and workers held by the pause, as the workers tell them.
  struct {
    std::mutex lock;
    std::condition_variable changed;
    int started = 0;
    int held = 0;
  } seen;
  const auto count = [&](int& what) {
    int now = 0;
    {
      std::lock_guard<std::mutex> guard(seen.lock);
      now = ++what;
    }
    seen.changed.notify_all();
    return now;
  };
  // Asked while every worker has a file in hand and none can take another: the first file
  // of each waits for the others, and none goes on before the pause is asked.
  std::latch inHand(kWorkers);
  std::once_flag asked;
  ctx.onStarted = [&](const std::string&) {
    if (count(seen.started) > kWorkers) return;
    inHand.arrive_and_wait();
    std::call_once(asked, [&] { PauseConversion(progress); });
  };
  ctx.onHeldByPause = [&] { count(seen.held); };
  ConversionWorker worker;
  StartConversion(ctx, worker);
  // The answer waits until every worker is held, or comes at once when a file starts in the
  // pause.
  {
    std::unique_lock<std::mutex> guard(seen.lock);
    seen.changed.wait(guard, [&] { return seen.held == kWorkers || seen.started > kWorkers; });
  }
  int32_t startedWhilePaused = 0;
  {
    std::lock_guard<std::mutex> guard(progress.lock);
    EXPECT_EQ(progress.converting, 0);  // the files in hand have finished
    startedWhilePaused = progress.filesStarted;
  }
  EXPECT_EQ(startedWhilePaused, kWorkers);
  if (stop) {
    StopConversion(progress);
  } else {
    ResumeConversion(progress);
  }
  const int32_t converted = FinishConversion(worker).written;
  std::lock_guard<std::mutex> guard(progress.lock);
  if (stop) {
    EXPECT_EQ(progress.filesStarted, kWorkers);  // none began during the pause
    EXPECT_EQ(converted, kWorkers);
    int written = 0;
    for (const auto& entry : fs::directory_iterator(out)) written += entry.is_regular_file();
    EXPECT_EQ(written, kWorkers);
  } else {
    EXPECT_EQ(progress.filesStarted, kFiles);
    EXPECT_EQ(converted, kFiles);
  }
}

INSTANTIATE_TEST_SUITE_P(StopAndResume, PauseTest, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Stop" : "Resume"; });

// Every worker tells of its file as it starts it, before converting it: the first files are
// all told while none of them has been converted, and each file is told once.
TEST_F(PipelineTest, EachWorkerTellsOfTheFileItStarts) {
  constexpr int kWorkers = 3;
  constexpr int kFiles = 7;
  std::set<std::string> inputs;
  for (int i = 0; i < kFiles; ++i) {
    const std::string path = in + std::to_string(i) + ".tga";
    WriteSolidTga(path, 2, 2, {1, 2, 3});
    AddInput(path);
    inputs.insert(path);
  }
  RunContext ctx = Context();
  ctx.printLine = nullptr;
  ctx.choices.jobs = kWorkers;
  std::latch allStarted(kWorkers);  // holds the first files until every worker has one
  std::mutex lock;
  std::multiset<std::string> told;
  int32_t mostInHand = 0;
  ctx.onStarted = [&](const std::string& path) {
    bool first = false;
    {
      std::lock_guard<std::mutex> guard(lock);
      told.insert(path);
      first = told.size() <= kWorkers;
    }
    {
      std::lock_guard<std::mutex> guard(progress.lock);
      mostInHand = std::max(mostInHand, progress.converting);
    }
    if (first) allStarted.arrive_and_wait();
  };
  EXPECT_EQ(RunConversion(ctx).written, kFiles);
  EXPECT_EQ(mostInHand, kWorkers);  // told before its conversion, the others still in hand
  EXPECT_EQ(told, std::multiset<std::string>(inputs.begin(), inputs.end()));
}

// An --update run on several workers over files up to date, changed, without output and
// broken: each is told once, in input order, with its outcome, whichever thread tells it (a
// file with nothing to put in place may be told by the worker that settles it).
TEST_F(PipelineTest, UpdateOnSeveralWorkersTellsEveryFileInOrder) {
  constexpr int kFiles = 24;
  const auto setTime = [](const std::string& path, timespec modified) {
    const timespec times[2] = {{0, UTIME_OMIT}, modified};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
  };
  std::vector<std::string> inputs;
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = std::to_string(10 + i);
    inputs.push_back(in + name + ".tga");
    WriteSolidTga(inputs.back(), 2, 2, {1, 2, 3});
    AddInput(inputs.back());
  }
  ASSERT_EQ(Run(), kFiles);
  std::vector<std::string> expected;
  for (int i = 0; i < kFiles; ++i) {
    const std::string output = out + std::to_string(10 + i) + ".png";
    setTime(inputs[i], {2000000000, 5});
    switch (i % 4) {
      case 0:
        std::ofstream(inputs[i], std::ios::trunc) << "not a picture";
        setTime(inputs[i], {2000000000, 5});
        expected.push_back("failed");
        break;
      case 1:
        setTime(output, {2000000000, 1});  // the input saved again since
        expected.push_back("written");
        break;
      case 2:
        fs::remove(output);
        expected.push_back("written");
        break;
      default: setTime(output, {2000000000, 9}); expected.push_back("up to date");
    }
  }
  RunContext ctx = Context();
  ctx.printLine = nullptr;
  ctx.choices.jobs = 3;
  ctx.choices.skipUpToDate = true;
  // One call at a time by the run's promise: no lock here, so a thread checker sees it kept.
  std::vector<std::string> told, outcomes;
  ctx.onSettled = [&](const FileOutcome& file, const RunTally&) {
    told.push_back(file.facts.inputPath);
    outcomes.push_back(file.written ? "written" : file.upToDate ? "up to date" : "failed");
  };
  const RunTally tally = RunConversion(ctx);
  EXPECT_EQ(told, inputs);
  EXPECT_EQ(outcomes, expected);
  EXPECT_EQ(tally.written, kFiles / 2);
  EXPECT_EQ(tally.upToDate, kFiles / 4);
  EXPECT_EQ(tally.failed, kFiles / 4);
}

// A random name that meets one written before is drawn again instead of failing the file;
// when the watermark shows the random value too, the file is drawn again with the new one.
TEST_F(PipelineTest, ARandomNameAlreadyWrittenIsDrawnAgain) {
  WriteSolidTga(in + "a.tga", 40, 20, {1, 2, 3});
  settings.SetText(setting::kFilenameMask, "%rnd%.%ext%");
  for (const bool watermark : {false, true}) {
    if (watermark) {
      settings.SetInt(setting::kDoWatermark, 1);
      settings.SetText(setting::kWatermarkText, "%RND%");
    }
    RunContext ctx = Context();
    const RunPlan plan = PlanRun(ctx, 1);
    ASSERT_TRUE(plan.nameDrawsRandom);
    ASSERT_EQ(plan.watermarkDrawsRandom, watermark);
    std::vector<std::string> asked;
    int waits = 0;
    constexpr OverlaySteps kPassing{
        [](FIBITMAP* image, int, int, const FrameParams&) { return image; },
        [](FIBITMAP* image, int, int, const WatermarkParams&, const FileFacts&,
           const OutputEncoding&) { return image; },
        nullptr, nullptr, nullptr};
    const FileContext file{plan,
                           &kPassing,
                           {},
                           [&](FileFacts& facts) {
                             ++waits;
                             facts.randomValue = 7;  // what the earlier files leave
                           },
                           [&](const std::string& path) {
                             asked.push_back(path);
                             return asked.size() <= 3;  // the first three names are taken
                           }};
    const ConvertedFile converted = ConvertOneFile({in + "a.tga", ""}, file);
    ASSERT_TRUE(converted.output) << converted.outcome.reason;
    ASSERT_EQ(asked.size(), 4u) << watermark;
    EXPECT_EQ(asked[0], out + "00007.png");
    EXPECT_EQ(converted.outcome.facts.outputPath, asked[3]);
    EXPECT_NE(asked[3], asked[0]);
    // Each attempt of a file whose watermark shows the value waits for its place again.
    EXPECT_EQ(waits, watermark ? 4 : 1);
  }
}

TEST_F(PipelineTest, PollingDriverSeesTheEnd) {
  WriteSolidTga(in + "a.tga", 2, 2, {1, 2, 3});
  AddInput(in + "a.tga");
  RunContext ctx = Context();
  ConversionWorker worker;
  StartConversion(ctx, worker);
  while (!ConversionEnded(worker)) std::this_thread::yield();
  EXPECT_TRUE(ConversionEnded(worker));
  EXPECT_EQ(FinishConversion(worker).written, 1);
  // A second run on the same records starts from a reset progress record.
  StartConversion(ctx, worker);
  EXPECT_EQ(FinishConversion(worker).written, 1);
  EXPECT_EQ(project.state.fileCounter, 3);
}

TEST_F(PipelineTest, StampsTheFileDate) {
  WriteSolidTga(in + "a.tga", 2, 2, {1, 2, 3});
  AddInput(in + "a.tga");
  const int64_t inputLocal = 1500000000 + 7;  // some summer date
  ASSERT_TRUE(SetFileModifiedTime(in + "a.tga", inputLocal));
  const int64_t custom = 1300000000 + 11;

  settings.SetInt(setting::kFileTimestamp, 0);
  const int64_t before = LocalNowSeconds();
  ASSERT_EQ(Run(), 1);
  const int64_t after = LocalNowSeconds();
  EXPECT_GE(*FileModifiedTime(out + "a.png"), before);
  EXPECT_LE(*FileModifiedTime(out + "a.png"), after);

  settings.SetInt(setting::kFileTimestamp, 1);
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(*FileModifiedTime(out + "a.png"), inputLocal);

  settings.SetInt(setting::kFileTimestamp, 2);
  settings.SetInt(setting::kCustomTimestamp, custom);
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(*FileModifiedTime(out + "a.png"), custom);
}

TEST_F(PipelineTest, KeepSubfoldersNeedsTheSubfolder) {
  WriteSolidTga(in + "a.tga", 2, 2, {1, 2, 3});
  AddInput(in + "a.tga", "missing/");
  settings.SetInt(setting::kKeepSubfolders, 1);
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(settled.size(), 1u);
  EXPECT_EQ(settled[0].facts.outputPath, out + "missing/a.png");
  EXPECT_TRUE(fs::is_empty(out));

  settings.SetInt(setting::kKeepSubfolders, 0);
  EXPECT_EQ(Run(), 1);
  EXPECT_TRUE(fs::exists(out + "a.png"));

  fs::create_directories(out + "missing");
  settings.SetInt(setting::kKeepSubfolders, 1);
  EXPECT_EQ(Run(), 1);
  EXPECT_TRUE(fs::exists(out + "missing/a.png"));
}

TEST_F(PipelineTest, FailedSaveKeepsTheOldFileAndLeavesNoTemporary) {
  WriteSolidTga(in + "a.tga", 64, 64, {200, 100, 50});
  WriteText(out + "a.png", "old content");
  AddInput(in + "a.tga");

  // A format that cannot be written fails before any byte is written.
  project.state.outputExtension = "xyz";
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(ReadAll(out + "a.png"), "old content");
  EXPECT_TRUE(TempLeftovers(out).empty());

  // A write that breaks off halfway (file size limit; the signal is ignored so write fails).
  project.state.outputExtension = "png";
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int32_t converted = Run();
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_EQ(converted, 0);
  EXPECT_EQ(lines.back(), "[ERROR] Unable to convert the file!");
  EXPECT_EQ(ReadAll(out + "a.png"), "old content");
  EXPECT_TRUE(TempLeftovers(out).empty());
  std::lock_guard<std::mutex> guard(progress.lock);
  EXPECT_EQ(progress.filesConverted, 0);
}

TEST_F(PipelineTest, NameTheFileSystemRejectsFails) {
  WriteSolidTga(in + "a.tga", 2, 2, {1, 2, 3});
  AddInput(in + "a.tga");
  settings.SetText(setting::kFilenameMask, std::string(300, 'x') + ".%ext%");
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(fs::is_empty(out));
}

}  // namespace
}  // namespace rondix
