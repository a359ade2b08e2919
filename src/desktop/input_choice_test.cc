#include "desktop/input_choice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <set>

#include "desktop/convert.h"
#include "desktop/failed_files.h"
#include "desktop/progress_window.h"
#include "support/tga_writer.h"
#include "support/workspace_form.h"

namespace rondix {
namespace {

using fixture::ScratchFolder;
using fixture::WorkspaceForm;

fixture::TgaDescription Pixel() {
  fixture::TgaDescription desc;
  desc.width = 2;
  desc.height = 1;
  desc.pixels = {{1, 2, 3}, {4, 5, 6}};
  return desc;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

std::vector<std::string> Inputs(const Project& project) {
  std::vector<std::string> paths;
  for (const auto& [path, entry] : project.inputs)
    paths.push_back(path + "|" + entry.relativeSubfolder);
  return paths;
}

void Type(QWidget* field, Qt::Key key, const QString& text = {},
          Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(field, &press);
}

// What the progress window showed at its end, and the list of failed files if it offered one.
struct Ended {
  std::string title;
  std::string fileLabel;
  bool failedButtonShown = false;
  std::string failedList;
  std::set<std::string> timeLabels;  // every time text seen while running
  bool fixedWithCloseBoxOnly = false;
};

Ended ConvertToTheEnd(WorkspaceForm& f) {
  Ended ended;
  fixture::Repeater driver([&] {
    auto* w = qobject_cast<ProgressWindow*>(QApplication::activeModalWidget());
    if (w == nullptr) return false;
    ended.timeLabels.insert(w->timeLabel()->text().toStdString());
    ended.fixedWithCloseBoxOnly = fixture::FixedWithCloseBoxOnly(*w);
    if (!w->okButton()->isEnabled()) return false;
    ended.title = w->windowTitle().toStdString();
    ended.fileLabel = w->fileLabel()->text().toStdString();
    ended.failedButtonShown = w->failedButton()->isVisible();
    if (ended.failedButtonShown) {
      w->failedButton()->click();
      FailedFilesDialog* list = w->failedFilesDialog();
      if (list != nullptr) {
        ended.failedList = list->list()->toPlainText().toStdString();
        if (const char* dir = std::getenv("RONDIX_SCREENSHOT_DIR")) {
          w->grab().save(QString::fromUtf8(dir) + "/progress-failed.png");
          list->grab().save(QString::fromUtf8(dir) + "/failed-files.png");
        }
        list->closeButton()->click();
      }
    }
    w->okButton()->click();
    return true;
  });
  Convert(f.ctx);
  return ended;
}

// The summary counts the listed files, not the paths chosen, and follows what is taken out
// and put back.
TEST(ChooseInputs, TheSummaryCountsTheListedFiles) {
  ScratchFolder dir;
  ASSERT_EQ(mkdir(dir.File("more").c_str(), 0755), 0);
  for (const char* name : {"more/a.tga", "more/b.tga", "more/c.tga", "d.tga"})
    ASSERT_TRUE(fixture::WriteTga(dir.File(name), Pixel()));
  WorkspaceForm f;
  const std::string folder = dir.File("more");
  ASSERT_EQ(ChooseInputs(f.ctx, {folder, dir.File("d.tga")}), 2);
  EXPECT_EQ(f.input->text().toStdString(), folder + " (+3 more)");

  RemoveInputs(f.ctx, {dir.File("more/b.tga"), dir.File("d.tga")});
  EXPECT_EQ(f.input->text().toStdString(), folder + " (+1 more)");
  // Convert gathers again: what was taken out stays out of the count.
  RebuildInputList(f.ctx);
  EXPECT_EQ(f.input->text().toStdString(), folder + " (+1 more)");
  // Named again, a file comes back and is counted.
  EXPECT_EQ(AddInputs(f.ctx, {dir.File("d.tga")}), 1);
  EXPECT_EQ(f.input->text().toStdString(), folder + " (+2 more)");
}

TEST(ChooseInputs, SeveralFilesShowASummaryOneFileStaysAPath) {
  ScratchFolder dir;
  for (const char* name : {"a.tga", "b.tga", "c.tga"})
    ASSERT_TRUE(fixture::WriteTga(dir.File(name), Pixel()));
  ASSERT_TRUE(fixture::WriteTga(dir.File("d.png"), Pixel()));
  WorkspaceForm f;
  f.folders->addItem(QString());  // a fresh start's empty item

  // Three picked files (and one the program does not read): a summary, all three listed.
  f.log.pickedFiles = {
      QString::fromStdString(dir.File("a.tga")), QString::fromStdString(dir.File("d.png")),
      QString::fromStdString(dir.File("b.tga")), QString::fromStdString(dir.File("c.tga"))};
  SelectInputFile(f.ctx);
  EXPECT_TRUE(ShowsInputSummary(f.ctx));
  EXPECT_EQ(f.input->text().toStdString(), dir.File("a.tga") + " (+2 more)");
  EXPECT_TRUE(f.input->isReadOnly());
  EXPECT_EQ(Inputs(f.project),
            (std::vector<std::string>{dir.File("a.tga|"), dir.File("b.tga|"), dir.File("c.tga|")}));
  EXPECT_EQ(f.folders->currentText().toStdString(), dir.path() + "/");

  // One picked file afterwards is the single-file way again.
  f.log.pickedFiles = {QString::fromStdString(dir.File("b.tga"))};
  SelectInputFile(f.ctx);
  EXPECT_FALSE(ShowsInputSummary(f.ctx));
  EXPECT_FALSE(f.input->isReadOnly());
  EXPECT_EQ(f.input->text().toStdString(), dir.File("b.tga"));
  EXPECT_EQ(Inputs(f.project), std::vector<std::string>{dir.File("b.tga|")});

  // Nothing usable changes nothing.
  EXPECT_EQ(ChooseInputs(f.ctx, {dir.File("d.png"), dir.File("gone.tga")}), 0);
  EXPECT_EQ(f.input->text().toStdString(), dir.File("b.tga"));
}

TEST(ChooseInputs, EditingTheSummaryStartsANewPath) {
  ScratchFolder dir;
  for (const char* name : {"a.tga", "b.tga"})
    ASSERT_TRUE(fixture::WriteTga(dir.File(name), Pixel()));
  WorkspaceForm f;
  const auto choose = [&] {
    ASSERT_EQ(ChooseInputs(f.ctx, {dir.File("a.tga"), dir.File("b.tga")}), 2);
    ASSERT_TRUE(ShowsInputSummary(f.ctx));
  };

  choose();
  // Moving, selecting and copying leave the summary alone.
  Type(f.input, Qt::Key_End);
  Type(f.input, Qt::Key_Left, {}, Qt::ShiftModifier);
  Type(f.input, Qt::Key_C, QStringLiteral("\x03"), Qt::ControlModifier);
  EXPECT_TRUE(ShowsInputSummary(f.ctx));

  // Typing replaces the list with the typed path.
  Type(f.input, Qt::Key_Slash, QStringLiteral("/"));
  EXPECT_FALSE(ShowsInputSummary(f.ctx));
  EXPECT_FALSE(f.input->isReadOnly());
  EXPECT_EQ(f.input->text(), "/");

  // So does deleting; and New-like clearing through ForgetInputChoice.
  choose();
  Type(f.input, Qt::Key_Backspace);
  EXPECT_EQ(f.input->text(), "");
  EXPECT_FALSE(ShowsInputSummary(f.ctx));

  // Convert then takes the typed path alone.
  choose();
  Type(f.input, Qt::Key_A, QStringLiteral("a"));
  f.input->setText(QString::fromStdString(dir.File("b.tga")));
  f.ShowFolder(QString::fromStdString(dir.path() + "/"));
  const Ended ended = ConvertToTheEnd(f);
  EXPECT_EQ(ended.title, "Conversion complete (1/1)");
  EXPECT_TRUE(Exists(dir.File("b.png")));
  EXPECT_FALSE(Exists(dir.File("a.png")));
}

TEST(AddInputs, PickersAddRemovedFilesStayOutClearEmpties) {
  ScratchFolder dir;
  ASSERT_EQ(mkdir(dir.File("more").c_str(), 0755), 0);
  for (const char* name : {"a.tga", "b.tga", "more/c.tga", "more/d.tga"})
    ASSERT_TRUE(fixture::WriteTga(dir.File(name), Pixel()));
  WorkspaceForm f;
  f.ctx.addToInputs = true;
  f.folders->addItem(QString());

  // One file is the single-file way; a second one adds to it.
  f.log.pickedFiles = {QString::fromStdString(dir.File("a.tga"))};
  SelectInputFile(f.ctx);
  EXPECT_FALSE(ShowsInputSummary(f.ctx));
  f.log.pickedFiles = {QString::fromStdString(dir.File("b.tga"))};
  SelectInputFile(f.ctx);
  EXPECT_EQ(f.input->text().toStdString(), dir.File("a.tga") + " (+1 more)");
  f.log.pickedFolder = QString::fromStdString(dir.File("more"));
  SelectInputFolder(f.ctx);
  EXPECT_EQ(Inputs(f.project),
            (std::vector<std::string>{dir.File("a.tga|"), dir.File("b.tga|"),
                                      dir.File("more/c.tga|"), dir.File("more/d.tga|")}));
  // The same file again adds nothing.
  EXPECT_EQ(AddInputs(f.ctx, {dir.File("b.tga")}), 0);

  // Removed files stay out when Convert gathers the inputs again.
  RemoveInputs(f.ctx, {dir.File("b.tga"), dir.File("more/c.tga")});
  RebuildInputList(f.ctx);
  EXPECT_EQ(Inputs(f.project),
            (std::vector<std::string>{dir.File("a.tga|"), dir.File("more/d.tga|")}));
  // Named again, one comes back; the other stays out.
  EXPECT_EQ(AddInputs(f.ctx, {dir.File("b.tga")}), 1);
  RebuildInputList(f.ctx);
  EXPECT_EQ(Inputs(f.project), (std::vector<std::string>{dir.File("a.tga|"), dir.File("b.tga|"),
                                                         dir.File("more/d.tga|")}));

  ClearInputs(f.ctx);
  EXPECT_TRUE(f.project.inputs.empty());
  EXPECT_EQ(f.input->text(), "");
  EXPECT_FALSE(ShowsInputSummary(f.ctx));
  // Removing the last file is clearing too.
  ASSERT_EQ(AddInputs(f.ctx, {dir.File("a.tga")}), 1);
  RemoveInputs(f.ctx, {dir.File("a.tga")});
  EXPECT_EQ(f.input->text(), "");
}

TEST(ChooseInputs, AFolderKeepsItsSubfoldersBelowTheOutputFolder) {
  ScratchFolder dir;
  ASSERT_EQ(mkdir(dir.File("in").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(dir.File("in/sub").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(dir.File("out").c_str(), 0755), 0);
  ASSERT_TRUE(fixture::WriteTga(dir.File("in/top.tga"), Pixel()));
  ASSERT_TRUE(fixture::WriteTga(dir.File("in/sub/low.tga"), Pixel()));
  ASSERT_TRUE(fixture::WriteTga(dir.File("in/sub/skip.txt"), Pixel()));
  WorkspaceForm f;
  f.folders->addItem(QString());

  f.log.pickedFolder = QString::fromStdString(dir.File("in"));
  SelectInputFolder(f.ctx);
  EXPECT_EQ(f.log.lastFolderTitle, "Select Input Folder");
  EXPECT_EQ(f.input->text().toStdString(), dir.File("in"));
  EXPECT_FALSE(f.input->isReadOnly());  // one folder is a path like one file
  EXPECT_EQ(Inputs(f.project),
            (std::vector<std::string>{dir.File("in/sub/low.tga|sub/"), dir.File("in/top.tga|")}));
  EXPECT_EQ(f.folders->currentText().toStdString(), dir.File("in/"));

  f.ShowFolder(QString::fromStdString(dir.File("out")));
  const Ended ended = ConvertToTheEnd(f);
  EXPECT_EQ(ended.title, "Conversion complete (2/2)");
  EXPECT_EQ(ended.fileLabel, "Files converted: 2 of 2");
  EXPECT_FALSE(ended.failedButtonShown);
  EXPECT_TRUE(Exists(dir.File("out/top.png")));
  EXPECT_TRUE(Exists(dir.File("out/sub/low.png")));
}

// Large enough that the window usually sees the run between its files.
fixture::TgaDescription Noise() {
  fixture::TgaDescription desc;
  desc.width = desc.height = 600;
  desc.pixels.resize(size_t(desc.width) * size_t(desc.height));
  uint32_t x = 99;
  for (auto& p : desc.pixels) {
    x = x * 1664525u + 1013904223u;
    p = {uint8_t(x >> 24), uint8_t(x >> 16), uint8_t(x >> 8)};
  }
  return desc;
}

TEST(ConvertMany, FailedFilesAreOfferedWithTheirReasons) {
  ScratchFolder dir;
  const std::vector<std::string> good = {"a.tga", "b.tga", "c.tga", "e.tga", "f.tga"};
  for (const std::string& name : good) ASSERT_TRUE(fixture::WriteTga(dir.File(name), Noise()));
  ASSERT_TRUE(fixture::WriteFileBytes(dir.File("d.tga"), std::vector<uint8_t>(40, 0xEE)));
  ASSERT_EQ(mkdir(dir.File("out").c_str(), 0755), 0);
  WorkspaceForm f;
  // The time so far is 6 s at every look after the start: the time left can only be 6 s
  // per settled file times the files left.
  bool started = false;
  f.ctx.clock = [&]() -> int64_t {
    if (!started) return started = true, 0;
    return 6000;
  };
  std::vector<std::string> all;
  for (const char* name : {"a.tga", "b.tga", "c.tga", "d.tga", "e.tga", "f.tga"})
    all.push_back(dir.File(name));
  ASSERT_EQ(ChooseInputs(f.ctx, all), 6);
  f.ShowFolder(QString::fromStdString(dir.File("out/")));

  const Ended ended = ConvertToTheEnd(f);
  EXPECT_EQ(ended.title, "Conversion complete (6/6)");
  EXPECT_EQ(ended.fileLabel, "Files converted: 5 of 6");
  EXPECT_TRUE(ended.fixedWithCloseBoxOnly);
  EXPECT_TRUE(ended.failedButtonShown);
  EXPECT_TRUE(ended.failedList.starts_with(dir.File("d.tga") + ": ")) << ended.failedList;
  EXPECT_EQ(ended.failedList.find('\n'), std::string::npos);  // the only failure
  for (const std::string& name : good) {
    EXPECT_TRUE(Exists(dir.File("out/" + name.substr(0, 1) + ".png"))) << name;
  }
  const std::set<std::string> possible = {"Time Remaining: Unknown",  "Time Remaining: 00:00:30",
                                          "Time Remaining: 00:00:12", "Time Remaining: 00:00:06",
                                          "Time Remaining: 00:00:03", "Time Remaining: 00:00:01",
                                          "Time Remaining: 00:00:00"};
  for (const std::string& text : ended.timeLabels) EXPECT_TRUE(possible.count(text)) << text;
}

TEST(TimeLeftMs, ElapsedPerSettledFileTimesTheFilesLeft) {
  EXPECT_EQ(TimeLeftMs(5000, 0, 10), std::nullopt);
  EXPECT_EQ(TimeLeftMs(6000, 4, 10), 9000);
  EXPECT_EQ(TimeLeftMs(100, 1, 3), 200);  // no one-second floor per file
  EXPECT_EQ(TimeLeftMs(7000, 3, 4), 2333);
  EXPECT_EQ(TimeLeftMs(1000, 5, 5), 0);
  // Centuries of run time over a million files do not overflow.
  EXPECT_EQ(TimeLeftMs(int64_t(1) << 44, 1000, 1'000'000), 17574593858371584);
}

}  // namespace
}  // namespace rondix
