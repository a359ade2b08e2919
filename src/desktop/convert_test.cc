/*
 * Runs the desktop Convert command end to end on a form fixture. Each test writes small TGA
 * pictures into a scratch folder, fills the input and output fields and runs Convert. It then
 * checks the warnings, the status bar, the recent output folders, the files written and the
 * statuses in the input list. ConvertAndPressOk polls for the modal progress window and lets a
 * test act on it while the run goes on. When OK becomes usable it records what the window shows
 * and presses OK, so that Convert returns. Worker counts, pause and resume, skipping up-to-date
 * files and the stop question are driven through the run context's hooks and the fixture's dialog
 * log.
 */
#include "desktop/convert.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <latch>
#include <map>
#include <mutex>

#include "desktop/input_choice.h"
#include "desktop/input_list_model.h"
#include "desktop/progress_window.h"
#include "support/tga_writer.h"
#include "support/workspace_form.h"
#include "support/write_hold.h"

namespace rondix {
namespace {

using fixture::ScratchFolder;
using fixture::WorkspaceForm;

// A three by two picture, with six RGB values in row order. The third value is pure blue, and the
// one-file test reads it back from the PNG at (2, 0).
fixture::TgaDescription SmallPicture() {
  fixture::TgaDescription desc;
  desc.width = 3;
  desc.height = 2;
  desc.pixels = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
  return desc;
}

// What the progress window showed when its OK button became usable.
struct Shown {
  // Set on the first tick that finds the modal window, so a test can tell whether a run started at
  // all.
  bool opened = false;
  std::string title;
  std::string fileLabel;
  std::string timeLabel;
  bool timeLabelHidden = false;
  int barValue = -1;
  int barMaximum = -1;
  // The top of the bar. It moves down when the time line shows the up-to-date count: 50 with the
  // line hidden, 60 with it shown.
  int barY = -1;
  int width = -1;
  // The status bar text when the window first appeared, which is the text shown during the run.
  std::string statusWhileOpen;
};

// Runs Convert; `whileRunning` is called with the open progress window on every tick until
// the window shows its result, then OK is pressed.
Shown ConvertAndPressOk(WorkspaceForm& f, std::function<void(ProgressWindow&)> whileRunning = {}) {
  Shown shown;
  // The callback runs on every tick, and returning true ends it. It is set up before Convert
  // because Convert only returns once the window has closed.
  fixture::Repeater driver([&] {
    auto* w = qobject_cast<ProgressWindow*>(QApplication::activeModalWidget());
    // No modal window yet, so keep polling.
    if (w == nullptr) return false;
    if (!shown.opened) {
      shown.opened = true;
      shown.statusWhileOpen = f.status->text().toStdString();
    }
    // While OK is disabled the run is still going, so only the caller's hook runs on this tick.
    if (!w->okButton()->isEnabled()) {
      if (whileRunning) whileRunning(*w);
      return false;
    }
    shown.title = w->windowTitle().toStdString();
    shown.fileLabel = w->fileLabel()->text().toStdString();
    shown.timeLabel = w->timeLabel()->text().toStdString();
    shown.timeLabelHidden = w->timeLabel()->isHidden();
    shown.barValue = w->bar()->value();
    shown.barMaximum = w->bar()->maximum();
    shown.barY = w->bar()->y();
    shown.width = w->width();
    // Saves a screenshot only when RONDIX_SCREENSHOT_DIR is set; no check depends on it.
    if (const char* dir = std::getenv("RONDIX_SCREENSHOT_DIR")) {
      w->grab().save(QString::fromUtf8(dir) + "/progress-window.png");
    }
    // Pressing OK closes the window and lets Convert return. Returning true stops the polling.
    w->okButton()->click();
    return true;
  });
  Convert(f.ctx);
  return shown;
}

// Every case gets a fresh form, so settings and warnings do not carry over. Each failing check
// must give exactly one warning, set the status to stopped, open no window and leave the recent
// folders untouched.
TEST(Convert, ChecksInOrderAndStopsAtTheFirstProblem) {
  ScratchFolder dir;
  ASSERT_TRUE(fixture::WriteTga(dir.File("a.tga"), SmallPicture()));
  // A zero-byte .tga, a picture named .png and a folder named dir.tga must each count as no input,
  // the same as a missing file.
  ASSERT_TRUE(fixture::WriteFileBytes(dir.File("empty.tga"), {}));
  ASSERT_TRUE(fixture::WriteTga(dir.File("a.png"), SmallPicture()));
  ASSERT_EQ(mkdir(dir.File("dir.tga").c_str(), 0755), 0);
  const std::string good = dir.File("a.tga");
  // The good output folder, given with its final slash.
  const std::string folder = dir.path() + "/";

  struct Case {
    const char* name;
    std::string input;
    std::string output;
    std::function<void(SettingsStore&)> set;
    std::string warning;
    std::string status;  // after the check: never left on "Preparing..."
  };
  // Warning texts as the string table gives them, including the CR LF line breaks in the folder
  // warnings.
  const std::string noInput = "No input file(s) found. Please, add valid file(s) and try again!";
  const std::string stopped = "Conversion stopped";
  const Case cases[] = {
      {"empty input field", "", folder, {}, noInput, stopped},
      {"missing file", dir.File("missing.tga"), folder, {}, noInput, stopped},
      {"empty file", dir.File("empty.tga"), folder, {}, noInput, stopped},
      {"another extension", dir.File("a.png"), folder, {}, noInput, stopped},
      {"a folder named .tga", dir.File("dir.tga"), folder, {}, noInput, stopped},
      {"input checked before output", "", "", {}, noInput, stopped},
      {"empty output folder",
       good,
       "",
       {},
       "The output folder's field is empty. Please, select existed output folder and try again!",
       stopped},
      {"missing output folder",
       good,
       dir.path() + "/nope",
       {},
       "The following output folder is invalid or doesn't exist:\r\n" + dir.path() +
           "/nope/\r\n\r\nPlease, correct the output path and try again!",
       stopped},
      {"output folder that is a file",
       good,
       good,
       {},
       "The following output folder is invalid or doesn't exist:\r\n" + good +
           "/\r\n\r\nPlease, correct the output path and try again!",
       stopped},
      {"resize width 0", good, folder,
       [](SettingsStore& s) {
         // With resizing on and both sizes 0, the width is reported first.
         s.SetInt(setting::kDoImageResize, 1);
         s.SetInt(setting::kImageWidth, 0);
         s.SetInt(setting::kImageHeight, 0);
       },
       "Invalid resize width value!", stopped},
      {"resize height 0 with aspect kept", good, folder,
       [](SettingsStore& s) {
         s.SetInt(setting::kDoImageResize, 1);
         // Keeping the aspect ratio does not excuse a height of 0 when the width is 100.
         s.SetInt(setting::kKeepAspectRatio, 1);
         s.SetInt(setting::kImageWidth, 100);
         s.SetInt(setting::kImageHeight, 0);
       },
       "Invalid resize height value!", stopped},
      {"watermark font missing", good, folder,
       [](SettingsStore& s) {
         s.SetInt(setting::kDoWatermark, 1);
         // A family name that should not exist on any system, so the font cannot load and the
         // warning names it.
         s.SetText(setting::kFont, "No Such Family Qwzx");
       },
       "Unable to load selected font for a watermark: No Such Family Qwzx", stopped},
      {"watermark image empty", good, folder,
       [](SettingsStore& s) {
         // Watermark kind 2 uses an image. An empty path gets its own warning, which names no
         // file.
         s.SetInt(setting::kDoWatermark, 2);
         s.SetText(setting::kWatermarkImage, "");
       },
       "Selected watermark image is invalid/empty!", stopped},
      {"watermark image missing", good, folder,
       [&](SettingsStore& s) {
         s.SetInt(setting::kDoWatermark, 2);
         // A file that does not exist gives the load warning with the path put in.
         s.SetText(setting::kWatermarkImage, dir.File("nothing.png"));
       },
       "Unable to load selected file as a watermark image: " + dir.File("nothing.png"), stopped},
      {"watermark image empty file", good, folder,
       [&](SettingsStore& s) {
         s.SetInt(setting::kDoWatermark, 2);
         // An existing but empty file fails to load the same way as a missing one.
         s.SetText(setting::kWatermarkImage, dir.File("empty.tga"));
       },
       "Unable to load selected file as a watermark image: " + dir.File("empty.tga"), stopped},
  };
  for (const Case& c : cases) {
    WorkspaceForm f;
    // A known recent list, so the test can see that a failed run does not add its output folder.
    f.settings.SetText(setting::kRecentOutFolders, "/kept/");
    if (c.set) c.set(f.settings);
    // Blanks around the path check that the field text is trimmed before it is checked and stored.
    f.input->setText(QString::fromStdString("  " + c.input + " "));
    f.ShowFolder(QString::fromStdString(c.output));
    bool windowOpened = false;
    // Records whether any modal window appeared during Convert. Returning false keeps it watching.
    fixture::Repeater watch([&] {
      windowOpened = windowOpened || QApplication::activeModalWidget() != nullptr;
      return false;
    });
    Convert(f.ctx);
    // Exactly one warning per failed run: the checks stop at the first problem.
    ASSERT_EQ(f.log.warnings.size(), 1u) << c.name;
    EXPECT_EQ(f.log.warnings[0], c.warning) << c.name;
    EXPECT_EQ(f.status->text().toStdString(), c.status) << c.name;
    EXPECT_FALSE(windowOpened) << c.name;
    EXPECT_EQ(f.settings.Text(setting::kRecentOutFolders), "/kept/") << c.name;
    EXPECT_EQ(f.project.state.currentInputPath, c.input) << c.name;  // trimmed field text
  }
}

TEST(Convert, RunsOneFileThroughTheProgressWindow) {
  ScratchFolder dir;
  ASSERT_TRUE(fixture::WriteTga(dir.File("a.tga"), SmallPicture()));
  WorkspaceForm f;
  f.settings.SetText(setting::kRecentOutFolders, "/old/");
  f.input->setText(QString::fromStdString(dir.File("a.tga")));
  // Convert must add the missing "/" before it uses the folder.
  f.ShowFolder(QString::fromStdString(dir.path()));  // typed without the final "/"

  const Shown shown = ConvertAndPressOk(f);

  EXPECT_TRUE(f.log.warnings.empty());
  ASSERT_TRUE(shown.opened);
  EXPECT_EQ(shown.statusWhileOpen, "Converting...");
  EXPECT_EQ(shown.title, "Conversion complete (1/1)");
  EXPECT_EQ(shown.fileLabel, "Files converted: 1 of 1");
  EXPECT_TRUE(shown.timeLabelHidden);
  // The bar sits at 50 when the time label is hidden.
  EXPECT_EQ(shown.barY, 50);
  EXPECT_EQ(shown.width, 300);  // widened only for longer titles than one file's
  // For one file the maximum is 2 and a finished run fills the bar. A stopped run leaves it at 1
  // (see StopQuestion).
  EXPECT_EQ(shown.barMaximum, 2);
  EXPECT_EQ(shown.barValue, 2);
  EXPECT_EQ(f.status->text().toStdString(), "Conversion complete");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  // The output keeps the input's name, takes the png extension of the selected format and is
  // written to the chosen folder.
  const fixture::RgbaImage out = fixture::ReadRgba(dir.File("a.png"));
  ASSERT_EQ(out.width, 3u);
  EXPECT_EQ(out.at(2, 0), (fixture::Rgba{0, 0, 255}));
  EXPECT_EQ(f.project.state.outputExtension, "png");
  // The new folder, with the slash Convert added, goes in front of the old one, separated by a
  // tab.
  EXPECT_EQ(f.settings.Text(setting::kRecentOutFolders), dir.path() + "/\t/old/");
  EXPECT_EQ(f.folders->currentText().toStdString(), dir.path() + "/");
}

TEST(Convert, DrawsATextWatermarkWithTheFontItLoaded) {
  ScratchFolder dir;
  fixture::TgaDescription desc;
  desc.width = 300;
  desc.height = 60;
  // An all-black picture, so any bright pixel must come from the watermark.
  desc.pixels.assign(size_t(desc.width) * size_t(desc.height), fixture::Rgba{0, 0, 0});
  ASSERT_TRUE(fixture::WriteTga(dir.File("dark.tga"), desc));
  WorkspaceForm f;
  f.settings.SetInt(setting::kDoWatermark, 1);  // white default text in "Arial"
  f.input->setText(QString::fromStdString(dir.File("dark.tga")));
  f.ShowFolder(QString::fromStdString(dir.path() + "/"));

  const Shown shown = ConvertAndPressOk(f);
  EXPECT_TRUE(f.log.warnings.empty());
  EXPECT_EQ(shown.fileLabel, "Files converted: 1 of 1");
  const fixture::RgbaImage out = fixture::ReadRgba(dir.File("dark.png"));
  ASSERT_FALSE(out.empty());
  int bright = 0;
  // Counts pixels whose red is above 200. Only the drawn white text gives these, and more than 20
  // shows that the loaded font was used.
  for (const fixture::Rgba& p : out.pixels) bright += p.r > 200 ? 1 : 0;
  EXPECT_GT(bright, 20);
}

TEST(Convert, ReportsAFileThatCannotBeDecoded) {
  ScratchFolder dir;
  // Sixty-four bytes under a .tga name pass the input check because the file is not empty, but the
  // conversion then fails.
  ASSERT_TRUE(fixture::WriteFileBytes(dir.File("bad.tga"), std::vector<uint8_t>(64, 0xEE)));
  WorkspaceForm f;
  f.input->setText(QString::fromStdString(dir.File("bad.tga")));
  f.ShowFolder(QString::fromStdString(dir.path() + "/"));

  const Shown shown = ConvertAndPressOk(f);
  EXPECT_EQ(shown.title, "Conversion complete (1/1)");
  EXPECT_EQ(shown.fileLabel, "Files converted: 0 of 1");
  // No PNG is left behind for the file that failed.
  struct stat st {};
  EXPECT_NE(stat(dir.File("bad.png").c_str(), &st), 0);
}

// With several workers every file is marked converting as its worker starts it, not only the
// one the progress window shows, and then takes its outcome.
TEST(Convert, EveryFileIsMarkedConvertingWhenItsWorkerStartsIt) {
  ScratchFolder dir;
  std::vector<std::string> paths;
  for (int i = 0; i < 8; ++i) {
    paths.push_back(dir.File(std::to_string(i) + ".tga"));
    ASSERT_TRUE(fixture::WriteTga(paths.back(), SmallPicture()));
  }
  paths.push_back(dir.File("bad.tga"));
  ASSERT_TRUE(fixture::WriteFileBytes(paths.back(), std::vector<uint8_t>(64, 0xEE)));
  ASSERT_EQ(mkdir(dir.File("out").c_str(), 0755), 0);
  WorkspaceForm f;
  InputListModel list(f.strings);
  f.ctx.form.inputList = &list;
  // Three workers for nine files, so several files are in progress at once.
  f.settings.workers = 3;
  ASSERT_EQ(ChooseInputs(f.ctx, paths), static_cast<int>(paths.size()));
  f.ShowFolder(QString::fromStdString(dir.File("out/")));
  // Every status each row takes, in order, collected from the model's dataChanged signal.
  std::map<std::string, std::vector<InputStatus>> seen;
  QObject::connect(&list, &QAbstractItemModel::dataChanged,
                   [&](const QModelIndex& first, const QModelIndex& last) {
                     for (int row = first.row(); row <= last.row(); ++row) {
                       seen[list.KeyAt(row)].push_back(list.StatusAt(row));
                     }
                   });

  ConvertAndPressOk(f);
  // Processes events until every row has reported three statuses: waiting, converting and the
  // outcome.
  fixture::ProcessEventsUntil([&] {
    for (int row = 0; row < list.rowCount(); ++row) {
      if (seen[list.KeyAt(row)].size() < 3) return false;
    }
    return true;
  });
  ASSERT_EQ(list.rowCount(), static_cast<int>(paths.size()));
  for (int row = 0; row < list.rowCount(); ++row) {
    // Only the undecodable file ends as Failed; the eight good ones end as Converted.
    const bool bad = list.KeyAt(row).ends_with("bad.tga");
    EXPECT_EQ(seen[list.KeyAt(row)],
              (std::vector<InputStatus>{InputStatus::Waiting, InputStatus::Converting,
                                        bad ? InputStatus::Failed : InputStatus::Converted}))
        << list.KeyAt(row);
  }
}

// The workers tell the list through the window's poll, never by an event per file: events
// queued faster than the window handles them would hold up a close request behind them while
// the run goes on, so the stop question would come hundreds of files late.
TEST(Convert, WorkersQueueNoEventPerFileForTheList) {
  ScratchFolder dir;
  std::vector<std::string> paths;
  for (int i = 0; i < 40; ++i) {
    paths.push_back(dir.File(std::to_string(i) + ".tga"));
    ASSERT_TRUE(fixture::WriteTga(paths.back(), SmallPicture()));
  }
  WorkspaceForm f;
  InputListModel list(f.strings);
  f.ctx.form.inputList = &list;
  f.settings.workers = 4;
  ASSERT_EQ(ChooseInputs(f.ctx, paths), static_cast<int>(paths.size()));
  f.ShowFolder(QString::fromStdString(dir.path() + "/"));
  // Counts queued slot calls (QEvent::MetaCall) delivered to the list model. Zero shows that the
  // workers posted nothing to it per file.
  struct CountQueuedCalls : QObject {
    int calls = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::MetaCall) ++calls;
      return false;
    }
  } queued;
  list.installEventFilter(&queued);

  const Shown shown = ConvertAndPressOk(f);
  EXPECT_EQ(shown.fileLabel, "Files converted: 40 of 40");
  // The list got every status only through the window's poll.
  EXPECT_EQ(queued.calls, 0);
  // The window took every outcome before it closed.
  for (int row = 0; row < list.rowCount(); ++row) {
    EXPECT_EQ(list.StatusAt(row), InputStatus::Converted) << list.KeyAt(row);
  }
}

// A second run that skips up-to-date files converts none of them, and says how many were
// up to date in the window and the status bar, so it does not read as a failure. A small run
// has no time line: the count takes its place.
TEST(Convert, ARunOfUpToDateFilesSaysHowManyThereWere) {
  // Repeated for 3 and 6 files, so the up-to-date count replaces the time line at both sizes.
  for (const int files : {3, 6}) {
    ScratchFolder dir;
    std::vector<std::string> paths;
    for (int i = 0; i < files; ++i) {
      paths.push_back(dir.File(std::to_string(i) + ".tga"));
      ASSERT_TRUE(fixture::WriteTga(paths.back(), SmallPicture()));
    }
    WorkspaceForm f;
    // Skipping up-to-date files must be on, or the second run would convert everything again.
    f.settings.skipUpToDate = true;
    ASSERT_EQ(ChooseInputs(f.ctx, paths), files);
    f.ShowFolder(QString::fromStdString(dir.path() + "/"));
    const std::string n = std::to_string(files);
    EXPECT_EQ(ConvertAndPressOk(f).fileLabel, "Files converted: " + n + " of " + n);
    EXPECT_EQ(f.status->text().toStdString(), "Conversion complete");

    // A second run on the same form: the PNGs from the first run are now up to date, so none is
    // converted.
    const Shown again = ConvertAndPressOk(f);
    EXPECT_EQ(again.fileLabel, "Files converted: 0 of " + n);
    EXPECT_EQ(again.timeLabel, "Files up to date: " + n);
    EXPECT_FALSE(again.timeLabelHidden);
    EXPECT_EQ(again.barY, 60);  // below the count, not over it
    // The status bar adds the up-to-date count, so the run does not read as a failure.
    EXPECT_EQ(f.status->text().toStdString(), "Conversion complete. Files up to date: " + n);
  }
}

// The Workers setting is the run's number of workers, as the console's --jobs: that many
// files are in hand at once, and no more. The first files of the workers wait for each other
// (so fewer workers never get past), then a pause holds every worker before its next file
// (so one more would have started a file by then).
class WorkersSetting : public ::testing::TestWithParam<int> {};

TEST_P(WorkersSetting, IsHowManyFilesAreInHandAtOnce) {
  const int workers = GetParam();
  ScratchFolder dir;
  std::vector<std::string> paths;
  // Gives each worker a first file, plus more for after the pause.
  for (int i = 0; i < 2 * workers + 2; ++i) {
    paths.push_back(dir.File(std::to_string(i) + ".tga"));
    ASSERT_TRUE(fixture::WriteTga(paths.back(), SmallPicture()));
  }
  WorkspaceForm f;
  f.settings.workers = workers;
  ASSERT_EQ(ChooseInputs(f.ctx, paths), static_cast<int>(paths.size()));
  f.ShowFolder(QString::fromStdString(dir.path() + "/"));
  struct {
    std::mutex lock;
    int started = 0;
    int held = 0;
  } seen;
  // Increments a counter under the lock and returns its new value, so callbacks on worker threads
  // can tell which start is which.
  const auto count = [&](int& what) {
    std::lock_guard<std::mutex> guard(seen.lock);
    return ++what;
  };
  // Each worker's first file waits here until all of `workers` have started one. Too few workers
  // would never get past.
  std::latch inHand(workers);
  std::once_flag paused;
  ConversionProgress* progress = nullptr;
  // Runs when the run is set up. It keeps the run's own onStarted and calls it first, so the
  // window still hears of every start.
  f.ctx.onRunPrepared = [&](RunContext& run) {
    progress = &run.progress;
    run.onStarted = [&, told = run.onStarted](const std::string& path) {
      if (told) told(path);
      // Only the first `workers` starts meet the latch; later starts are only counted.
      if (count(seen.started) > workers) return;
      inHand.arrive_and_wait();
      // Whichever worker passes first pauses the run, and only once. Every worker then meets the
      // pause before its next file.
      std::call_once(paused, [&] { PauseConversion(*progress); });
    };
    run.onHeldByPause = [&] { count(seen.held); };
  };
  int startedWhenHeld = -1;
  // On each tick, waits until all workers are held, or until one start too many has happened. It
  // then records the start count and resumes once.
  ConvertAndPressOk(f, [&](ProgressWindow&) {
    if (startedWhenHeld >= 0) return;
    {
      std::lock_guard<std::mutex> guard(seen.lock);
      // Keep waiting while some worker is not yet held and no extra file has started.
      if (seen.held < workers && seen.started <= workers) return;
      startedWhenHeld = seen.started;
    }
    ResumeConversion(*progress);
  });
  // Exactly `workers` files had started when all were held. One more worker would have started a
  // file by then.
  EXPECT_EQ(startedWhenHeld, workers);
  // After the resume every file was started.
  EXPECT_EQ(seen.started, static_cast<int>(paths.size()));
}

INSTANTIATE_TEST_SUITE_P(OneAndThree, WorkersSetting, ::testing::Values(1, 3));

class StopQuestion : public ::testing::TestWithParam<bool> {};

TEST_P(StopQuestion, AnswersDecideWhetherTheRunStops) {
  const bool stop = GetParam();
  ScratchFolder dir;
  ASSERT_TRUE(fixture::WriteTga(dir.File("a.tga"), SmallPicture()));
  WorkspaceForm f;
  f.input->setText(QString::fromStdString(dir.File("a.tga")));
  f.ShowFolder(QString::fromStdString(dir.path() + "/"));
  // The fixture's answer to the stop question: true answers yes, stop.
  f.log.answer = stop;
  bool workerRunningWhenAsked = false;
  bool pausedWhileAsked = false;

  // The worker is held in the middle of its file while the window is closed and the
  // question is answered, and only let go afterwards.
  fixture::WriteHold hold(dir.path());
  // Makes sure the window is closed only once, on the first tick after the run has begun.
  bool closed = false;
  const Shown shown = ConvertAndPressOk(f, [&](ProgressWindow& w) {
    // The file label gets text once the run has begun.
    if (closed || w.fileLabel()->text().isEmpty()) return;
    closed = true;
    // The worker is now held in the middle of writing its file, so it is still active when the
    // question comes.
    ASSERT_TRUE(hold.WaitUntilReached());
    if (const char* out = std::getenv("RONDIX_SCREENSHOT_DIR")) {
      w.grab().save(QString::fromUtf8(out) + "/progress-running.png");
    }
    // Runs while the question box is open, which is inside the close call below.
    f.log.onQuestion = [&] {
      if (f.log.questions.size() > 1) return;  // asked again: the assertion below tells
      workerRunningWhenAsked = w.workerActive();
      // Asking again while the question is open neither asks twice nor lets the run go on.
      w.close();
      // Escape, like the second close, must not answer the open question or resume the run.
      QTest::keyClick(&w, Qt::Key_Escape);
      pausedWhileAsked = w.runPaused();
    };
    // This close raises the stop question. The held worker is let go only after it is answered.
    w.close();
    hold.Release();
  });

  // One question only, despite the second close and the Escape.
  ASSERT_EQ(f.log.questions, std::vector<std::string>{"Do you want to break the conversion?"});
  EXPECT_TRUE(workerRunningWhenAsked);
  EXPECT_TRUE(pausedWhileAsked);
  if (stop) {
    EXPECT_EQ(shown.title, "Conversion stopped (1/1)");
    EXPECT_EQ(shown.fileLabel, "Conversion stopped");
    // A stopped run leaves the bar at 1 of 2.
    EXPECT_EQ(shown.barValue, 1);  // not filled
    EXPECT_EQ(f.status->text().toStdString(), "Conversion stopped");
  } else {
    EXPECT_EQ(shown.title, "Conversion complete (1/1)");
    EXPECT_EQ(shown.fileLabel, "Files converted: 1 of 1");
    EXPECT_EQ(shown.barValue, 2);
    EXPECT_EQ(f.status->text().toStdString(), "Conversion complete");
  }
}

// Names the two cases "Yes" and "No" after the answer given.
INSTANTIATE_TEST_SUITE_P(YesAndNo, StopQuestion, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Yes" : "No"; });

}  // namespace
}  // namespace rondix
