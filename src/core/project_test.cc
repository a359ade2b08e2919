/*
 * Exercises the project helpers against real files in a fresh temporary folder. SetUp makes files
 * that differ in extension case, emptiness, kind and double extensions, then resets a project;
 * TearDown deletes the folder. The tests cover which paths AddInputFile takes, that it replaces
 * the entry rather than adding one, what ResetProject keeps, the range of the random value, and
 * how extensions are extracted. The expected accepted extensions, tga and targa, come from
 * AcceptedExtensions, so several cases depend on that list.
 */
#include "core/project.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/paths.h"

namespace rondix {
namespace {

class ProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array, and the
    // created folder's name is read back from it.
    char pattern[] = "/tmp/rondix-project-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = std::string(pattern) + "/";
    for (const char* name : {"photo.TGA", "photo.png", "second.targa", "noext", "a.tga.png"}) {
      // Each of these files holds the four bytes "data" so the non-empty check passes. empty.tga
      // below is created with no content so that the size check is the one that refuses it.
      std::ofstream(dir_ + name) << "data";
    }
    std::ofstream(dir_ + "empty.tga");
    std::filesystem::create_directory(dir_ + "dir.tga");
    std::ofstream(dir_ + "dir.tga/inside.tga") << "data";
    ResetProject(project_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Collects only the keys, so the comparisons ignore entry contents.
  std::set<std::string> Inputs() const {
    std::set<std::string> keys;
    for (const auto& [path, entry] : project_.inputs) keys.insert(path);
    return keys;
  }

  std::string dir_;
  Project project_;
};

TEST_F(ProjectTest, AddInputFileAcceptsOnlyNonEmptyFilesWithAcceptedExtensions) {
  // photo.TGA passes because the extension is lower-cased. a.tga.png fails because only the text
  // after the last dot counts. dir.tga fails as a folder, and missing.tga fails because stat finds
  // nothing.
  struct Case {
    const char* name;
    bool accepted;
  } cases[] = {
      {"photo.TGA", true}, {"second.targa", true}, {"photo.png", false}, {"empty.tga", false},
      {"dir.tga", false},  {"missing.tga", false}, {"noext", false},     {"a.tga.png", false},
  };
  for (const Case& c : cases) {
    // Each case uses its own freshly reset project. Otherwise, an entry left by an earlier
    // accepted case would stay after a refusal, since AddInputFile only clears on success, and the
    // size check would see 1.
    Project project;
    ResetProject(project);
    project.state.consoleRun = 1;
    std::string path = dir_ + c.name;
    EXPECT_EQ(AddInputFile(project, path), c.accepted) << c.name;
    EXPECT_EQ(project.inputs.size(), c.accepted ? 1u : 0u) << c.name;
    if (c.accepted) {
      EXPECT_EQ(project.inputs.begin()->first, path);
      EXPECT_EQ(project.inputs.begin()->second.relativeSubfolder, "");
    }
  }
  Project project;
  ResetProject(project);
  // An empty path is refused before any file system call.
  EXPECT_FALSE(AddInputFile(project, ""));
}

TEST_F(ProjectTest, SecondFileReplacesTheFirstAndARefusalChangesNothing) {
  ASSERT_TRUE(AddInputFile(project_, dir_ + "photo.TGA"));
  ASSERT_TRUE(AddInputFile(project_, dir_ + "second.targa"));
  EXPECT_EQ(Inputs(), std::set<std::string>{dir_ + "second.targa"});
  // A refusal must not clear the list; the earlier accepted second.targa has to survive both the
  // wrong extension and the empty file.
  EXPECT_FALSE(AddInputFile(project_, dir_ + "photo.png"));
  EXPECT_FALSE(AddInputFile(project_, dir_ + "empty.tga"));
  EXPECT_EQ(Inputs(), std::set<std::string>{dir_ + "second.targa"});
}

TEST_F(ProjectTest, ResetGivesStartValuesAndKeepsTheLastingFields) {
  ProjectState& s = project_.state;
  ASSERT_TRUE(AddInputFile(project_, dir_ + "photo.TGA"));
  s.fileCounter = 7;
  s.currentOutputFolder = "/out/";
  s.consoleRun = 1;
  s.outputExtension = "png";
  s.modeMarker = "DEBUG";
  s.searchFrom = "tga";
  s.searchTo = "png";

  // s still refers to project_.state, because ResetProject assigns into the same object rather
  // than replacing it.
  ResetProject(project_);
  EXPECT_TRUE(project_.inputs.empty());
  EXPECT_EQ(s.fileCounter, 1);
  EXPECT_GE(s.randomValue, 1);
  EXPECT_LE(s.randomValue, 99999);
  EXPECT_EQ(s.currentOutputFolder, "");
  EXPECT_EQ(s.consoleRun, 0);
  EXPECT_EQ(s.outputExtension, "");
  EXPECT_EQ(s.programFolder, ProgramFolder());
  EXPECT_EQ(s.programFolder.back(), '/');
  EXPECT_EQ(std::set<std::string>(s.acceptedExtensions.begin(), s.acceptedExtensions.end()),
            (std::set<std::string>{"tga", "targa"}));
  EXPECT_EQ(s.modeMarker, "DEBUG");
  EXPECT_EQ(s.searchFrom, "tga");
  EXPECT_EQ(s.searchTo, "png");
}

TEST(Project, RandomValueCoversItsRange) {
  std::set<int32_t> seen;
  for (int i = 0; i < 2000; ++i) {
    int32_t v = RandomProjectValue();
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 99999);
    seen.insert(v);
  }
  // 2000 draws from 99999 values give about 2000·1999/(2·99999) ≈ 20 repeats, so about 1980
  // distinct values are expected. Fewer than 1901 points to an engine stuck on a narrow set.
  EXPECT_GT(seen.size(), 1900u);  // not stuck on a few values
}

TEST(Project, FileExtension) {
  struct Case {
    const char* path;
    const char* extension;
  } cases[] = {
      {"/img/photo.TGA", "tga"},
      {"photo.Targa", "targa"},
      {"/a.b/noext", ""},
      {"x.tar.gz", "gz"},
      {"/img/.tga", "tga"},
      {"name.", ""},
      {"", ""},
  };
  // Covers a dotted folder with a dotless file, a leading-dot name, a trailing dot, a double
  // extension and the empty path.
  for (const Case& c : cases) EXPECT_EQ(FileExtension(c.path), c.extension) << c.path;
}

}  // namespace
}  // namespace rondix
