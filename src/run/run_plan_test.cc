/*
 * Tests PlanRun with a fixture whose project records hold a known output folder, counter 7, random
 * value 42 and a png extension, over default settings. Each test changes settings or the context's
 * choices, builds a plan and checks fields that files will read: the output encoding, the name and
 * date constants, the worker count's bounds, when debug lines appear, and which steps wait for
 * earlier files.
 */
#include "run/run_plan.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/settings_test_util.h"
#include "image/bitmap_test_util.h"
#include "run/filename_mask.h"

namespace rondix {
namespace {

struct PlanFixture : ::testing::Test {
  PlanFixture() {
    ProjectState& s = project.state;
    s.currentOutputFolder = "/out/";
    s.fileCounter = 7;
    s.randomValue = 42;
    s.outputExtension = "png";
  }
  // A fresh context is built on every call, so choices or printLine set in one case do not leak
  // into the next.
  RunContext Context() { return RunContext{settings, project, progress, nullptr, {}}; }

  SettingsStore settings = testing::DefaultSettings();
  Project project;
  ConversionProgress progress;
};

TEST_F(PlanFixture, TakesTheRecordsAndTheDriversChoices) {
  RunContext ctx = Context();
  ctx.choices.besideInputs = true;
  ctx.choices.workingFolder = "/work/";
  ctx.choices.createSubfolders = true;
  settings.SetInt(setting::kKeepSubfolders, 1);
  settings.SetInt(setting::kPngBpp, 32);

  const RunPlan plan = PlanRun(ctx, 3);
  EXPECT_EQ(plan.outputFolder, "/out/");
  // One encoding, read from the chosen format's settings.
  EXPECT_EQ(&plan.output(), &plan.imageSteps.output);
  EXPECT_EQ(plan.output().extension, "png");
  EXPECT_EQ(plan.output().formatId, FIF_PNG);
  EXPECT_EQ(plan.output().targetBitsPerPixel, 32);
  EXPECT_FALSE(plan.output().automaticDepth);
  // SaveFlags recomputes the flags from the same settings. A match shows the plan read the png
  // format's settings and not another format's.
  EXPECT_EQ(plan.output().saveFlags, SaveFlags("png", settings));
  // The driver's choices are read where the driver left them, not copied.
  EXPECT_EQ(&plan.choices, &ctx.choices);
  EXPECT_TRUE(plan.choices.besideInputs);
  EXPECT_TRUE(plan.keepSubfolders);
  EXPECT_EQ(plan.firstCounter, 7);
  EXPECT_EQ(plan.firstRandomValue, 42);
}

// A stand-in drawing module that counts the loads of the watermark picture.
int pictureLoads = 0;
// Counts each call and returns a 3 by 2 image at 32 bits. The width checked at the end of the test
// shows the plan holds this very picture.
FIBITMAP* LoadPicture(const WatermarkParams&) {
  ++pictureLoads;
  return testing::MakeImage(3, 2, 32).release();
}
constexpr OverlaySteps kLoading{nullptr, nullptr, nullptr, nullptr, &LoadPicture};

// What every file reads is read here, once: files never see the settings.
TEST_F(PlanFixture, ReadsTheRunConstantsOnce) {
  settings.SetText(setting::kFilenameMask, "%dd%.%mm%.%yyyy%");
  settings.environment.now = [] { return int64_t{1709647629}; };  // 5 March 2024, 14:07:09
  settings.SetInt(setting::kFileTimestamp, 2);
  settings.SetInt(setting::kCustomTimestamp, 1500000000);
  settings.SetInt(setting::kDoFrame, 1);
  settings.SetInt(setting::kSolidLeft, 6);
  settings.SetText(setting::kSolidTopColor, "FF0000");
  // A value of 2 selects the picture watermark, the only kind for which PlanRun asks the overlay
  // module for a picture.
  settings.SetInt(setting::kDoWatermark, 2);
  settings.SetText(setting::kWatermarkImage, "/pictures/mark.png");
  settings.SetInt(setting::kWatermarkImageXOffset, 4);
  // MaxPixelsFromEnvironment reads the variable during PlanRun. It is unset right after so the
  // limit does not change for later tests in the same process.
  setenv("RONDIX_MAX_PIXELS", "5000", 1);
  RunContext ctx = Context();
  ctx.overlays = &kLoading;
  pictureLoads = 0;
  const RunPlan plan = PlanRun(ctx, 12);
  unsetenv("RONDIX_MAX_PIXELS");

  // Expands the mask with plan.clock rather than the real clock, which shows that the fixed now
  // from settings reached the plan.
  EXPECT_EQ(ExpandFilenameMask(plan.nameMask, FileFacts{}, "png", plan.clock), "05.03.2024");
  EXPECT_EQ(plan.fileDate.rule, 2);
  EXPECT_EQ(plan.fileDate.custom, 1500000000);
  EXPECT_EQ(plan.maxPixels, 5000u);
  // The same limit reaches the resize and watermark parameters, because ReadImageStepParams is
  // given plan.maxPixels.
  EXPECT_EQ(plan.imageSteps.resize.maxPixels, 5000u);
  EXPECT_EQ(plan.imageSteps.frame.left, 6);
  EXPECT_EQ(plan.imageSteps.frame.topColor.rgbRed, 255);
  const WatermarkParams& watermark = plan.imageSteps.watermark;
  EXPECT_EQ(watermark.picturePath, "/pictures/mark.png");
  EXPECT_EQ(watermark.placement.xOffset, 4);
  EXPECT_EQ(watermark.maxPixels, 5000u);
  // The picture is made once for the run's twelve files.
  EXPECT_EQ(pictureLoads, 1);
  ASSERT_TRUE(watermark.picture);
  EXPECT_EQ(watermark.picture.width(), 3u);
}

TEST_F(PlanFixture, WorkersAreAtLeastOneAndNoMoreThanFiles) {
  const struct {
    int32_t jobs;
    size_t files;
    size_t workers;
  } cases[] = {{0, 5, 1}, {-3, 5, 1}, {4, 5, 4}, {8, 5, 5}, {8, 0, 1}, {1, 1000, 1}};
  for (const auto& c : cases) {
    RunContext ctx = Context();
    ctx.choices.jobs = c.jobs;
    EXPECT_EQ(PlanRun(ctx, c.files).workers, c.workers) << c.jobs << " jobs, " << c.files;
  }
}

TEST_F(PlanFixture, DebugLinesOnlyInTheConsolesDebugModeWithAPrinter) {
  const auto print = [](const std::string&) {};
  const struct {
    int32_t consoleRun;
    const char* mode;
    bool printer;
    bool debug;
  } cases[] = {{1, "DEBUG", true, true},
               {0, "DEBUG", true, false},
               {1, "", true, false},
               {1, "T", true, false},
               {1, "DEBUG", false, false}};
  // Each case overwrites both state fields, so earlier cases do not affect later ones. printLine
  // stays empty unless the case sets it, and an empty printer alone turns debug lines off.
  for (const auto& c : cases) {
    project.state.consoleRun = c.consoleRun;
    project.state.modeMarker = c.mode;
    RunContext ctx = Context();
    if (c.printer) ctx.printLine = print;
    EXPECT_EQ(PlanRun(ctx, 1).debugLines, c.debug) << c.consoleRun << c.mode << c.printer;
  }
}

TEST_F(PlanFixture, StepsWaitOnlyForTokensOfEarlierFiles) {
  const struct {
    const char* mask;
    int32_t watermark;
    const char* text;
    bool nameWaits;
    bool watermarkWaits;
  } cases[] = {
      {"%filename%.%ext%", 0, "%n%", false, false},  // no text watermark: its text is not read
      {"%filename%-%N%.%ext%", 0, "", true, false},
      {"%RND%.%ext%", 1, "", true, false},
      {"%filename%.%ext%", 1, "No. %n%", false, true},
      {"%filename%.%ext%", 1, "%rnd% %width%", false, true},
      {"%filename%.%ext%", 2, "%n%", false, false},  // a picture watermark has no text
      {"%n%", 1, "%rnd%", true, true},
  };
  // Upper-case "%N%" and "%RND%" still make the name wait, because NeedsEarlierFiles lowercases
  // first. The watermark text makes the watermark wait only when the watermark setting is 1.
  for (const auto& c : cases) {
    settings.SetText(setting::kFilenameMask, c.mask);
    settings.SetInt(setting::kDoWatermark, c.watermark);
    settings.SetText(setting::kWatermarkText, c.text);
    const RunContext ctx = Context();
    const RunPlan plan = PlanRun(ctx, 1);
    EXPECT_EQ(plan.nameWaits, c.nameWaits) << c.mask;
    EXPECT_EQ(plan.watermarkWaits, c.watermarkWaits) << c.text;
  }
}

}  // namespace
}  // namespace rondix
