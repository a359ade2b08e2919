/*
 * Tests Settler on 2x2 pictures written into a scratch folder. Each test builds a Settler from the
 * fixture's plan, where the counter starts at 5 and the random value at 42, then settles and
 * publishes files in input order. It checks the values handed to the next file, the tally, the
 * driver's onSettled calls, the debug lines and what Record leaves in the project state. Context
 * collects debug lines into `lines` and each onSettled call into `told`, so both order and content
 * can be compared.
 */
#include "run/settler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/settings_test_util.h"
#include "image/bitmap_test_util.h"
#include "support/tga_writer.h"

namespace rondix {
namespace {

namespace fs = std::filesystem;

struct SettlerFixture : ::testing::Test {
  SettlerFixture() {
    plan.imageSteps.output.extension = "png";
    plan.imageSteps.output.formatId = FIF_PNG;
    // The values a fresh Settler hands out before anything is settled, and the ones Record writes
    // back when nothing is.
    plan.firstCounter = 5;
    plan.firstRandomValue = 42;
  }
  RunContext Context() {
    RunContext ctx{settings, project, progress, nullptr,
                   [this](const std::string& line) { lines.push_back(line); }};
    // Records the input with tally.settled at that moment, so `told` shows both the order of the
    // calls and that the count already includes this file, as in "a.tga 1".
    ctx.onSettled = [this](const FileOutcome& file, const RunTally& tally) {
      told.push_back(file.facts.inputPath + " " + std::to_string(tally.settled));
    };
    return ctx;
  }

  // A 2x2 picture of `input`, converted and waiting to become `name` in the scratch folder.
  ConvertedFile Converted(const std::string& input, const std::string& name) {
    ConvertedFile file;
    FileFacts& facts = file.outcome.facts;
    facts.inputPath = input;
    facts.outputPath = scratch.File(name);
    facts.loadedBitsPerPixel = 24;
    facts.targetBitsPerPixel = 24;
    facts.finalWidth = 2;
    facts.finalHeight = 2;
    file.outcome.fileFormat = "TGA";
    // Only 3 ms, so the tests can see lastFileTime raised to 1000.
    file.outcome.milliseconds = 3;
    const Bitmap image = testing::MakeImage(2, 2, 24);
    std::string error;
    // The pending output Publish later puts in place at facts.outputPath; nothing stands at that
    // name until then.
    file.output = WriteOutputFile(image.get(), FIF_PNG, facts.outputPath, 0, 1, error);
    EXPECT_TRUE(file.output) << error;
    return file;
  }

  // Both steps, as a run takes them for each file; the publisher flushes first.
  static void SettleAndPublish(Settler& settler, ConvertedFile& file) {
    settler.Settle(file);
    PendingOutput* output = &file.output;
    // Publish expects flushed output, as the run's publisher flushes before publishing; a
    // one-element span flushes just this file.
    PendingOutput::FlushAll(std::span<PendingOutput* const>(&output, 1));
    settler.Publish(file);
  }

  // A file that could not be decoded.
  static ConvertedFile Undecodable(const std::string& input) {
    // No output and a reason, so the Settler counts it as failed and moves neither the counter nor
    // the random value.
    ConvertedFile file;
    file.outcome.facts.inputPath = input;
    file.outcome.fileFormat = "PNG";
    file.outcome.reason = "not a TGA file";
    return file;
  }

  fixture::ScratchFolder scratch;
  SettingsStore settings = testing::DefaultSettings();
  Project project;
  ConversionProgress progress;
  RunChoices choices;
  // `plan` refers to `choices`, which is declared above it so that it is constructed first.
  RunPlan plan{choices};
  std::vector<std::string> lines;
  std::vector<std::string> told;
};

// Counter 5 becomes 6 after the written file and stays 6 after the failed one; the failure also
// leaves the random value and resets the file time.
TEST_F(SettlerFixture, WrittenFilesMoveTheCounterAndFailedOnesDoNot) {
  const RunContext ctx = Context();
  Settler settler(ctx, plan, 3);
  FileFacts waiting;
  settler.GiveEarlierValues(waiting);
  EXPECT_EQ(waiting.counter, 5);
  EXPECT_EQ(waiting.randomValue, 42);

  ConvertedFile a = Converted("a.tga", "a.png");
  SettleAndPublish(settler, a);
  EXPECT_TRUE(a.outcome.written);
  EXPECT_TRUE(fs::exists(scratch.File("a.png")));
  EXPECT_EQ(settler.lastFileTime(), 1000);  // fast files count as a second
  settler.GiveEarlierValues(waiting);
  EXPECT_EQ(waiting.counter, 6);

  ConvertedFile b = Undecodable("b.tga");
  SettleAndPublish(settler, b);
  EXPECT_FALSE(b.outcome.written);
  EXPECT_EQ(settler.lastFileTime(), 0);
  FileFacts after;
  settler.GiveEarlierValues(after);
  EXPECT_EQ(after.counter, 6);
  EXPECT_EQ(after.randomValue, waiting.randomValue);

  const RunTally& tally = settler.tally();
  // The total is the constructor's 3, though only two files came.
  EXPECT_EQ(tally.total, 3);
  EXPECT_EQ(tally.settled, 2);
  EXPECT_EQ(tally.written, 1);
  EXPECT_EQ(tally.failed, 1);
  EXPECT_EQ(told, (std::vector<std::string>{"a.tga 1", "b.tga 2"}));
  EXPECT_TRUE(lines.empty());  // no debug lines unless the plan asks
}

// The name is refused for a later file only when a different input took it.
TEST_F(SettlerFixture, TheLaterOfTwoFilesWithOneNameFails) {
  const RunContext ctx = Context();
  Settler settler(ctx, plan, 2);
  ConvertedFile first = Converted("x/a.tga", "a.png");
  SettleAndPublish(settler, first);
  ConvertedFile second = Converted("y/a.tga", "a.png");
  SettleAndPublish(settler, second);
  EXPECT_TRUE(first.outcome.written);
  EXPECT_FALSE(second.outcome.written);
  // The reason names the earlier input and the output path it took.
  EXPECT_EQ(second.outcome.reason, "same output name as x/a.tga: " + scratch.File("a.png"));
  EXPECT_EQ(settler.tally().failed, 1);
  // The abandoned temporary leaves nothing behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), fs::directory_iterator()), 1);

  // The same input again (saved again while a watch's run goes on) replaces its own output.
  ConvertedFile again = Converted("x/a.tga", "a.png");
  // A later version of x/a.tga takes its own name again, so it is written and the written count
  // reaches 2.
  SettleAndPublish(settler, again);
  EXPECT_TRUE(again.outcome.written) << again.outcome.reason;
  EXPECT_EQ(settler.tally().written, 2);
}

// Three lines per file, the last one telling whether it was saved or failed.
TEST_F(SettlerFixture, DebugLinesFollowEachFile) {
  plan.debugLines = true;
  const RunContext ctx = Context();
  Settler settler(ctx, plan, 2);
  ConvertedFile a = Converted("a.tga", "a.png");
  SettleAndPublish(settler, a);
  ConvertedFile b = Undecodable("b.tga");
  SettleAndPublish(settler, b);
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                "Processing: a.tga", "File Format: TGA", "[OK] Saving As: " + scratch.File("a.png"),
                "Processing: b.tga", "File Format: PNG", "[ERROR] Unable to convert the file!"}));
}

TEST_F(SettlerFixture, RecordLeavesTheLastInputAndTheCounter) {
  ProjectState& state = project.state;
  const RunContext ctx = Context();
  {
    // Nothing settled: only the counter and random value, as they were.
    const Settler settler(ctx, plan, 0);
    settler.Record(state);
    EXPECT_EQ(state.fileCounter, 5);
    EXPECT_EQ(state.randomValue, 42);
    EXPECT_EQ(state.currentInputPath, "");
  }
  // After a written file and then a failed one, the recorded input is the failed one's, since the
  // last input covers failures too; the counter is 6.
  Settler settler(ctx, plan, 2);
  ConvertedFile a = Converted("a.tga", "a.png");
  SettleAndPublish(settler, a);
  ConvertedFile b = Undecodable("b.tga");
  SettleAndPublish(settler, b);
  settler.Record(state);
  EXPECT_EQ(state.fileCounter, 6);
  EXPECT_EQ(state.currentInputPath, "b.tga");
}

}  // namespace
}  // namespace rondix
