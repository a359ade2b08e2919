/*
 * Checks SelectInputs against a scratch folder of five one-pixel TGA files. The fixture records,
 * in order, what the selection hands to each of its three notes callbacks, so tests can compare
 * the inputs taken, the standard-error lines and the refusals with their places. Inputs go
 * straight into project.state.commandLineInputs as if named after -i, and Kept reads
 * project.inputs back as bare file names.
 */
#include "run/input_selection.h"

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/tga_writer.h"

namespace rondix {
namespace {

class InputSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProject(project);
    fixture::TgaDescription desc;
    desc.width = 1;
    desc.height = 1;
    desc.pixels.assign(1, {1, 2, 3, 255});
    for (const char* name : {"a.tga", "b.tga", "c.tga", "d.tga", "e.tga"}) {
      ASSERT_TRUE(fixture::WriteTga(folder.File(name), desc));
    }
  }
  // Marks the path as named with no list line, so a refusal of it ends Gather at once.
  void Name(const std::string& path) {
    project.state.commandLineInputs.push_back({.path = path, .named = true});
  }
  void WriteList(const std::string& text) { std::ofstream(folder.File("list")) << text; }
  SelectedInputs Select(const InputSelectionOptions& options) {
    const InputSelectionNotes notes{
        .input = [this](const std::string& path) { taken.push_back(path); },
        .note = [this](const std::string& text) { said.push_back(text); },
        .refused = [this](const std::string& where,
                          RunProblem problem) { refused.emplace_back(where, problem); },
    };
    return SelectInputs(options, project, notes);
  }
  std::vector<std::string> Kept() const {
    std::vector<std::string> names;
    // Only the part after the last slash is kept, so cases can name the files without the scratch
    // folder's path.
    for (const auto& [path, entry] : project.inputs)
      names.push_back(path.substr(path.rfind('/') + 1));
    return names;
  }

  fixture::ScratchFolder folder;
  Project project;
  std::vector<std::string> taken, said;
  std::vector<std::pair<std::string, RunProblem>> refused;
};

TEST_F(InputSelectionTest, ShardKeepsEveryNthFileOfTheRunOrder) {
  struct Case {
    int32_t index, count;
    std::vector<std::string> kept;
    bool emptyShare;
  };
  // The files a to e sit at positions 0 to 4. Index 1 of 2 keeps positions 1 and 3, and count 0
  // keeps all. Index 6 of 7 matches no position, so the share is empty although the walk found
  // files.
  for (const Case& c : std::vector<Case>{
           {0, 0, {"a.tga", "b.tga", "c.tga", "d.tga", "e.tga"}, false},
           {0, 2, {"a.tga", "c.tga", "e.tga"}, false},
           {1, 2, {"b.tga", "d.tga"}, false},
           {4, 5, {"e.tga"}, false},
           {6, 7, {}, true},
       }) {
    SCOPED_TRACE(std::to_string(c.index) + "/" + std::to_string(c.count));
    // Each case starts from a fresh project, since KeepShard erases from project.inputs.
    ResetProject(project);
    Name(folder.path());
    const SelectedInputs selected = Select({.shardIndex = c.index, .shardCount = c.count});
    EXPECT_EQ(selected.problem, RunProblem::None);
    EXPECT_EQ(Kept(), c.kept);
    EXPECT_EQ(selected.emptyShare, c.emptyShare);
    EXPECT_EQ(selected.firstInput, folder.path());
    EXPECT_TRUE(selected.firstIsFolder);
  }
}

TEST_F(InputSelectionTest, EveryBadLineOfAListIsNamedBeforeTheRunStops) {
  WriteList(folder.File("a.tga") + "\n" + folder.File("gone.tga") + "\n" + folder.File("b.tga") +
            "\n" + folder.File("lost.tga") + "\n");
  const SelectedInputs selected = Select({.filesFrom = folder.File("list")});
  EXPECT_EQ(selected.problem, RunProblem::MissingInputFile);
  const std::string list = folder.File("list");
  EXPECT_EQ(refused, (std::vector<std::pair<std::string, RunProblem>>{
                         {list + ":2: " + folder.File("gone.tga"), RunProblem::MissingInputFile},
                         {list + ":4: " + folder.File("lost.tga"), RunProblem::MissingInputFile},
                     }));
  // The first list line was taken first, so it stays the current input although later lines
  // failed.
  EXPECT_EQ(project.state.currentInputPath, folder.File("a.tga"));
}

TEST_F(InputSelectionTest, AMissingInputAfterIStopsAtOnceAndAListThatCannotBeReadStopsFirst) {
  Name(folder.File("gone.tga"));
  Name(folder.File("a.tga"));
  EXPECT_EQ(Select({}).problem, RunProblem::MissingInputFile);
  EXPECT_EQ(refused.size(), 1u);
  // The missing file still counts as taken because the input note comes before the check, and
  // a.tga is never reached.
  EXPECT_EQ(taken, std::vector<std::string>{folder.File("gone.tga")});

  taken.clear();
  // The unreadable list fails in ReadInputList, before Gather can take the inputs already named.
  EXPECT_EQ(Select({.filesFrom = folder.File("no-list")}).problem, RunProblem::BadInputList);
  EXPECT_TRUE(taken.empty());
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].rfind(folder.File("no-list") + ": ", 0), 0u);
}

}  // namespace
}  // namespace rondix
