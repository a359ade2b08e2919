/*
 * Checks the input file filters and how the desktop's pickers change the project, the recent
 * output folders and the form. WorkspaceForm supplies the workspace together with a dialog log:
 * pickedFiles and pickedFolder set what the next picker returns, and lastFilters and lastStart
 * record what it was given. ScratchFolder holds real TGA files, folders and other files, so
 * acceptance is checked against files on disk.
 */
#include "desktop/input_selection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/tga_writer.h"
#include "support/workspace_form.h"

namespace rondix {
namespace {

using fixture::ScratchFolder;
using fixture::WorkspaceForm;

TEST(InputFileFilters, ListsSupportedThenPerDescriptionThenAllFiles) {
  StringTable strings;
  const std::vector<FileFilter> filters = InputFileFilters(strings);
  // The two accepted extensions share one description, so there are three filters, not four.
  ASSERT_EQ(filters.size(), 3u);
  EXPECT_EQ(filters[0].label, "All Supported Files");
  EXPECT_EQ(filters[0].patterns, (std::vector<std::string>{"*.tga", "*.targa"}));
  EXPECT_EQ(filters[1].label, "Truevision Targa");
  // Within a description the later extension comes first.
  EXPECT_EQ(filters[1].patterns, (std::vector<std::string>{"*.targa", "*.tga"}));
  EXPECT_EQ(filters[2].label, "All Files (*.*)");
  EXPECT_EQ(filters[2].patterns, std::vector<std::string>{"*.*"});

  // "*.*" becomes "*", and the label's own " (*.*)" is dropped.
  EXPECT_EQ(ToolkitFilters(filters),
            (QStringList{"All Supported Files (*.tga *.targa)", "Truevision Targa (*.targa *.tga)",
                         "All Files (*)"}));
}

TEST(SelectInputFile, FirstFileSetsTheOutputFolderLaterOnesKeepIt) {
  ScratchFolder dir;
  ASSERT_EQ(mkdir(dir.File("img").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(dir.File("other").c_str(), 0755), 0);
  ASSERT_TRUE(fixture::WriteTga(dir.File("img/a.tga"), fixture::OnePixel()));
  ASSERT_TRUE(fixture::WriteTga(dir.File("other/B.TGA"), fixture::OnePixel()));
  WorkspaceForm f;
  // Recent folders are stored separated by tabs.
  f.settings.SetText(setting::kRecentOutFolders, "/old/");
  // An empty current item leaves the output list showing no text, so the first file may set the
  // output folder.
  f.folders->addItem(QString());  // the empty item of a fresh start
  f.folders->setCurrentIndex(0);

  f.log.pickedFiles = {QString::fromStdString(dir.File("img/a.tga"))};
  SelectInputFile(f.ctx);
  EXPECT_EQ(f.log.lastFilters.front(), "All Supported Files (*.tga *.targa)");
  EXPECT_EQ(f.input->text().toStdString(), dir.File("img/a.tga"));
  // The file's folder is offered: it goes before /old/ and is selected.
  EXPECT_EQ(f.settings.Text(setting::kRecentOutFolders), dir.File("img/") + "\t/old/");
  EXPECT_EQ(f.project.state.currentOutputFolder, dir.File("img/"));
  EXPECT_EQ(f.folders->currentText().toStdString(), dir.File("img/"));
  EXPECT_EQ(f.project.inputs.size(), 1u);

  // The list now shows img/, so this file's folder is not offered; without addToInputs the file
  // replaces the first as the only input.
  f.log.pickedFiles = {QString::fromStdString(dir.File("other/B.TGA"))};
  SelectInputFile(f.ctx);
  EXPECT_EQ(f.input->text().toStdString(), dir.File("other/B.TGA"));
  EXPECT_EQ(f.project.state.currentOutputFolder, dir.File("img/"));
  EXPECT_EQ(f.folders->currentText().toStdString(), dir.File("img/"));
  ASSERT_EQ(f.project.inputs.size(), 1u);
  EXPECT_EQ(f.project.inputs.begin()->first, dir.File("other/B.TGA"));
}

TEST(SelectInputFile, RefusedOrCancelledPicksChangeNothingAndRefusalsAreNamed) {
  ScratchFolder dir;
  ASSERT_TRUE(fixture::WriteTga(dir.File("a.tga"), fixture::OnePixel()));
  ASSERT_TRUE(fixture::WriteFileBytes(dir.File("empty.tga"), {}));
  ASSERT_TRUE(fixture::WriteTga(dir.File("a.png"), fixture::OnePixel()));
  ASSERT_EQ(mkdir(dir.File("dir.tga").c_str(), 0755), 0);
  WorkspaceForm f;
  f.log.pickedFiles = {QString::fromStdString(dir.File("a.tga"))};
  SelectInputFile(f.ctx);
  // Kept to check that no refused pick adds a recent folder.
  const std::string recent = f.settings.Text(setting::kRecentOutFolders);

  // A refused file is named in the status bar, never dropped without a word.
  struct Pick {
    std::string path;
    bool named;
  };
  // Missing, empty and wrongly named files are refused and named. The folder dir.tga is dropped
  // before the choice, and the empty list stands for a cancel, so neither of those is named.
  for (const Pick& pick : {Pick{dir.File("missing.tga"), true}, Pick{dir.File("empty.tga"), true},
                           Pick{dir.File("a.png"), true}, Pick{dir.File("dir.tga"), false},
                           Pick{std::string(), false}}) {
    f.status->clear();
    f.log.pickedFiles =
        pick.path.empty() ? QStringList() : QStringList{QString::fromStdString(pick.path)};
    SelectInputFile(f.ctx);
    EXPECT_EQ(f.input->text().toStdString(), dir.File("a.tga")) << pick.path;
    ASSERT_EQ(f.project.inputs.size(), 1u) << pick.path;
    EXPECT_EQ(f.project.inputs.begin()->first, dir.File("a.tga")) << pick.path;
    EXPECT_EQ(f.settings.Text(setting::kRecentOutFolders), recent) << pick.path;
    EXPECT_EQ(f.status->text().toStdString(),
              pick.named ? "Not taken (missing, empty or not a TGA file): " + pick.path : "")
        << pick.path;
  }

  // Among several picked files the refused ones are named, the first and how many more.
  ASSERT_TRUE(fixture::WriteTga(dir.File("b.tga"), fixture::OnePixel()));
  // Adding rather than replacing: a.tga stays and b.tga joins, for two inputs.
  f.ctx.addToInputs = true;
  f.log.pickedFiles = {QString::fromStdString(dir.File("empty.tga")),
                       QString::fromStdString(dir.File("b.tga")),
                       QString::fromStdString(dir.File("a.png"))};
  SelectInputFile(f.ctx);
  EXPECT_EQ(f.project.inputs.size(), 2u);
  // Two are refused, empty.tga and a.png: the first is named and the other is counted.
  EXPECT_EQ(f.status->text().toStdString(), "Not taken (missing, empty or not a TGA file): " +
                                                dir.File("empty.tga") + " (+1 more)");
}

TEST(SelectOutputFolder, ChosenFolderGoesFirstAndIsSelected) {
  ScratchFolder dir;
  ASSERT_EQ(mkdir(dir.File("out").c_str(), 0755), 0);
  WorkspaceForm f;
  // Nothing is selected in the list, so its text is empty.
  f.settings.SetText(setting::kRecentOutFolders, "/a/\t/b/");
  f.project.state.currentOutputFolder = "/state/";

  f.log.pickedFolder = QString::fromStdString(dir.File("out"));
  SelectOutputFolder(f.ctx);
  EXPECT_EQ(f.log.lastStart.toStdString(), "/state/");  // the list showed nothing
  // The picked folder gets a trailing "/" and goes first.
  EXPECT_EQ(f.settings.Text(setting::kRecentOutFolders), dir.File("out/") + "\t/a/\t/b/");
  EXPECT_EQ(f.project.state.currentOutputFolder, dir.File("out/"));
  EXPECT_EQ(f.folders->currentText().toStdString(), dir.File("out/"));

  // Starts from the folder part of the list's text; a name that is no folder is ignored.
  f.log.pickedFolder = QString::fromStdString(dir.File("missing"));
  SelectOutputFolder(f.ctx);
  // The list now shows out/, whose folder part is itself.
  EXPECT_EQ(f.log.lastStart.toStdString(), dir.File("out/"));
  EXPECT_EQ(f.settings.Text(setting::kRecentOutFolders), dir.File("out/") + "\t/a/\t/b/");
  // A cleared pick acts as a cancel.
  f.log.pickedFolder.clear();
  SelectOutputFolder(f.ctx);
  EXPECT_EQ(f.project.state.currentOutputFolder, dir.File("out/"));
}

}  // namespace
}  // namespace rondix
