#include "core/input_gathering.h"

#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/tga_writer.h"

namespace rondix {
namespace {

namespace fs = std::filesystem;

class InputGatheringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = scratch.path() + "/";
    ResetProject(project);
  }
  void Write(const std::string& name, const std::string& text = "data") {
    fs::create_directories(fs::path(root + name).parent_path());
    std::ofstream(root + name) << text;
  }
  // Entry key -> relative subfolder, relative to root.
  std::map<std::string, std::string> Entries() const {
    std::map<std::string, std::string> entries;
    for (const auto& [path, entry] : project.inputs) {
      entries[path.substr(root.size())] = entry.relativeSubfolder;
    }
    return entries;
  }

  fixture::ScratchFolder scratch;
  std::string root;
  Project project;
};

TEST_F(InputGatheringTest, FolderGivesEveryAcceptedFileBelowItWithItsSubfolder) {
  Write("in/a.tga");
  Write("in/B.TARGA");
  Write("in/sub/deeper/c.tga");
  Write("in/sub/notes.txt");
  Write("in/sub/picture.png");
  Write("in/empty.tga", "");
  InputGatherer gatherer(project);
  // The empty file is an input too: the run fails it and counts it.
  EXPECT_EQ(gatherer.Add(root + "in"), 4);
  EXPECT_EQ(Entries(),
            (std::map<std::string, std::string>{{"in/B.TARGA", ""},
                                                {"in/a.tga", ""},
                                                {"in/empty.tga", ""},
                                                {"in/sub/deeper/c.tga", "sub/deeper/"}}));
  EXPECT_EQ(gatherer.found(), 4);
  EXPECT_TRUE(gatherer.notes().empty());
  // Named, it is left out with a note.
  ResetProject(project);
  InputGatherer named(project);
  EXPECT_EQ(named.Add(root + "in/empty.tga"), 0);
  EXPECT_EQ(named.notes(), std::vector<std::string>{root + "in/empty.tga: skipped: empty file"});
}

TEST_F(InputGatheringTest, EachFileOnceHoweverItIsReached) {
  Write("in/a.tga");
  Write("in/b.tga");
  fs::create_directory_symlink(root + "in", root + "link");
  InputGatherer gatherer(project);
  EXPECT_EQ(gatherer.Add(root + "in/a.tga"), 1);
  EXPECT_EQ(gatherer.Add(root + "in/./a.tga"), 0);
  EXPECT_EQ(gatherer.Add(root + "in"), 1);    // only b is new
  EXPECT_EQ(gatherer.Add(root + "link"), 0);  // the same folder through a link
  EXPECT_EQ(project.inputs.size(), 2u);
}

TEST_F(InputGatheringTest, AFolderAndItsSubfolderGiveEachFileOnceBelowTheOuterFolder) {
  Write("tex/a.tga");
  Write("tex/big/b.tga");
  // Either order, and the folder named again: the outer folder's subfolders win, and a walk
  // that finds nothing new still finds files.
  for (const std::vector<std::string>& order :
       {std::vector<std::string>{"tex", "tex/big"}, {"tex/big", "tex", "tex/./"}}) {
    ResetProject(project);
    InputGatherer gatherer(project);
    for (const std::string& name : order) {
      const int32_t before = gatherer.found();
      gatherer.Add(root + name);
      EXPECT_GT(gatherer.found(), before) << name;
    }
    EXPECT_EQ(Entries(),
              (std::map<std::string, std::string>{{"tex/a.tga", ""}, {"tex/big/b.tga", "big/"}}))
        << order[0];
    EXPECT_TRUE(gatherer.notes().empty()) << gatherer.notes()[0];
  }
}

TEST_F(InputGatheringTest, FilesReachedByDistinctPathsAreEachAnInput) {
  Write("in/a.tga");
  ASSERT_EQ(link((root + "in/a.tga").c_str(), (root + "in/hard.tga").c_str()), 0);
  fs::create_symlink(root + "in/a.tga", root + "in/soft.tga");
  InputGatherer gatherer(project);
  EXPECT_EQ(gatherer.Add(root + "in"), 3);
  EXPECT_EQ(gatherer.Add(root + "in/soft.tga"), 0);  // named again: the same path
  EXPECT_EQ(Entries(), (std::map<std::string, std::string>{
                           {"in/a.tga", ""}, {"in/hard.tga", ""}, {"in/soft.tga", ""}}));
}

TEST_F(InputGatheringTest, InputsAreKeptInTheOrderOfTheirCanonicalPaths) {
  Write("a.tga");
  Write("sub/b.tga");
  Write("sub2/c.tga");
  const std::string cwd = fs::current_path();
  fs::current_path(root + "sub");
  InputGatherer gatherer(project);
  gatherer.Add(".");   // sub, spelled from inside it
  gatherer.Add("..");  // its parent: sub's file now below it
  fs::current_path(cwd);
  std::vector<std::string> order;
  for (const auto& [key, entry] : project.inputs) {
    order.push_back(key.substr(root.size()) + " " + entry.relativeSubfolder + " " +
                    entry.shownPath);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"a.tga  ../a.tga", "sub/b.tga sub/ ../sub/b.tga",
                                             "sub2/c.tga sub2/ ../sub2/c.tga"}));
}

TEST_F(InputGatheringTest, LinkLoopsAndSpecialFilesEndWithANote) {
  Write("in/a.tga");
  fs::create_directory_symlink(root + "in", root + "in/loop");
  fs::create_symlink(root + "missing.tga", root + "in/broken.tga");
  ASSERT_EQ(mkfifo((root + "in/pipe.tga").c_str(), 0600), 0);
  // Followed only when asked for; then the loop ends where it comes back.
  for (const bool follow : {false, true}) {
    ResetProject(project);
    InputGatherer gatherer(project, GatherOptions{.followLinks = follow});
    EXPECT_EQ(gatherer.Add(root + "in"), 1);
    std::string notes;
    for (const std::string& note : gatherer.notes()) notes += note + "\n";
    EXPECT_NE(notes.find(follow ? "in/loop/: skipped: a link loop, back to " + root + "in/\n"
                                : "in/loop: skipped: link to a folder (--follow-links enters it)"),
              std::string::npos)
        << notes;
    EXPECT_NE(notes.find("in/broken.tga: No such file or directory"), std::string::npos) << notes;
    EXPECT_NE(notes.find("in/pipe.tga: skipped: not a regular file"), std::string::npos) << notes;
  }
}

// A folder reached a second time in a walk is walked once; the note tells a link back up
// the walk (a loop) from another path to a folder walked elsewhere (an alias).
TEST_F(InputGatheringTest, AFolderReachedTwiceIsALoopOnlyWhenItLeadsBackUp) {
  Write("in/real/a.tga");
  fs::create_directories(root + "in/deep/er");
  fs::create_directory_symlink(root + "in/real", root + "in/alias");
  fs::create_directory_symlink(root + "in/deep", root + "in/deep/er/up");
  InputGatherer gatherer(project, GatherOptions{.followLinks = true});
  EXPECT_EQ(gatherer.Add(root + "in"), 1);
  EXPECT_EQ(gatherer.notes(),
            (std::vector<std::string>{
                root + "in/deep/er/up/: skipped: a link loop, back to " + root + "in/deep/",
                root + "in/real/: skipped: the same folder as " + root + "in/alias/, walked there",
            }));
}

TEST_F(InputGatheringTest, WalksTellWhatTheySkipAndNeverEnterSystemFolders) {
  // Folders nested until the path passes the system's limit, made step by step from
  // inside, as the whole path is too long to name.
  fs::create_directories(root + "in");
  {
    const std::string cwd = fs::current_path();
    fs::current_path(root + "in");
    for (size_t level = 0; level < 21; ++level) {
      fs::create_directory(std::string(200, 'd'));
      fs::current_path(std::string(200, 'd'));
    }
    std::ofstream("a.tga") << "data";
    fs::current_path(cwd);
  }
  InputGatherer gatherer(project);
  gatherer.Add(root + "in");
  std::string notes;
  for (const std::string& note : gatherer.notes()) notes += note + "\n";
  EXPECT_NE(notes.find(": skipped: path too long"), std::string::npos) << notes.substr(0, 300);

  // /dev is skipped by its name; /proc and /sys by what is mounted there, which in a chroot
  // or a container may be a plain folder that is walked like any other.
  struct System {
    const char* path;
    unsigned long kernelType;
  };
  for (const System system :
       {System{"/proc", 0x9fa0}, System{"/sys", 0x62656572}, System{"/dev", 0}}) {
    struct statfs fs {};
    const bool kernels =
        system.kernelType == 0 || (statfs(system.path, &fs) == 0 &&
                                   static_cast<unsigned long>(fs.f_type) == system.kernelType);
    InputGatherer pseudo(project);
    const int added = pseudo.Add(system.path);
    const std::string skipped =
        std::string(system.path) + "/: skipped: a system folder, not pictures";
    const bool saysSkipped =
        std::find(pseudo.notes().begin(), pseudo.notes().end(), skipped) != pseudo.notes().end();
    EXPECT_EQ(saysSkipped, kernels) << system.path;
    if (kernels) {
      EXPECT_EQ(added, 0) << system.path;
      EXPECT_EQ(pseudo.notes().size(), 1u) << system.path;
    }
  }
}

TEST_F(InputGatheringTest, UnreadableFolderIsSkipped) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  Write("in/a.tga");
  Write("in/locked/b.tga");
  ASSERT_EQ(chmod((root + "in/locked").c_str(), 0), 0);
  InputGatherer gatherer(project);
  EXPECT_EQ(gatherer.Add(root + "in"), 1);
  chmod((root + "in/locked").c_str(), 0700);
  ASSERT_EQ(gatherer.notes().size(), 1u);
  EXPECT_NE(gatherer.notes()[0].find("in/locked/: skipped: Permission denied"), std::string::npos);
}

TEST_F(InputGatheringTest, FileNamesAreJudgedLikeAddInputFile) {
  Write("a.png");
  Write("b.tga", "");
  InputGatherer gatherer(project);
  EXPECT_EQ(gatherer.Add(root + "a.png"), 0);
  EXPECT_EQ(gatherer.Add(root + "b.tga"), 0);
  EXPECT_EQ(gatherer.Add(root + "none.tga"), 0);
  EXPECT_TRUE(project.inputs.empty());
  EXPECT_EQ(gatherer.notes().size(), 3u);
}

}  // namespace
}  // namespace rondix
