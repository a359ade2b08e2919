// A preview is the file a run writes: for every step, the frame and both watermarks, the
// bytes in memory equal the written file, byte for byte, and nothing is written or counted.
#include "run/preview.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "core/settings_test_util.h"
#include "image/bitmap_test_util.h"
#include "overlay/linked_steps.h"
#include "run/conversion_run.h"
#include "run/image_steps.h"
#include "run/run_checks.h"
#include "support/tga_writer.h"

namespace rondix {
namespace {

namespace fs = std::filesystem;

// A named change to the default settings. set also gets the scratch folder, for the cases that
// write a watermark picture there.
struct SettingsCase {
  const char* name;
  std::function<void(SettingsStore&, const std::string& scratch)> set;
};

// The text uses %n%, %width% and %height% and a line break, so the drawn text depends on the
// counter and the final size, just as a run would fill them in.
void TextWatermark(SettingsStore& s) {
  s.SetInt(setting::kDoWatermark, 1);
  s.SetText(setting::kWatermarkText, "%n% %width%x%height%%eol%Preview");
  s.SetInt(setting::kTextPosition, 4);
  s.SetInt(setting::kTextXOffset, 3);
  s.SetInt(setting::kTextYOffset, -2);
  s.SetInt(setting::kBackOpacity, 120);
  s.SetText(setting::kFont, "DejaVu Sans");
}

// A 4-pixel solid frame on every side, with a red top, at opacity 200.
void Frame(SettingsStore& s) {
  s.SetInt(setting::kDoFrame, 1);
  for (SettingName n :
       {setting::kSolidLeft, setting::kSolidRight, setting::kSolidTop, setting::kSolidBottom}) {
    s.SetInt(n, 4);
  }
  s.SetText(setting::kSolidTopColor, "FF0000");
  s.SetInt(setting::kSolidOpacity, 200);
}

// Writes a 9x7 green PNG into the scratch folder and draws it as the watermark, turned 30 at
// opacity 150. ASSERT_TRUE here ends only this function, so the case goes on after a failed save.
void PictureWatermark(SettingsStore& s, const std::string& scratch) {
  const std::string path = scratch + "/mark.png";
  const Bitmap mark = testing::MakeImage(9, 7, 24, testing::Rgb(20, 200, 60));
  ASSERT_TRUE(FreeImage_Save(FIF_PNG, mark.get(), path.c_str(), 0));
  s.SetInt(setting::kDoWatermark, 2);
  s.SetText(setting::kWatermarkImage, path);
  s.SetInt(setting::kWatermarkImagePosition, 8);
  s.SetInt(setting::kWatermarkImageXOffset, 2);
  s.SetInt(setting::kWatermarkImageOpacity, 150);
  s.SetInt(setting::kWatermarkImageRotation, 30);
}

// Each case starts from fresh defaults. Besides the image steps, the cases vary the PNG depth and
// interlacing, the frame, both watermark kinds, and one mix of several at once.
const SettingsCase kCases[] = {
    {"as set up", [](SettingsStore&, const std::string&) {}},
    {"rotation",
     [](SettingsStore& s, const std::string&) {
       s.SetInt(setting::kDoImageRotation, 1);
       s.SetInt(setting::kImageRotation, 33);
     }},
    {"resize",
     [](SettingsStore& s, const std::string&) {
       s.SetInt(setting::kDoImageResize, 1);
       s.SetInt(setting::kImageWidth, 61);
       s.SetInt(setting::kImageHeight, 23);
     }},
    {"flip",
     [](SettingsStore& s, const std::string&) {
       s.SetInt(setting::kDoImageFlipHorizontal, 1);
       s.SetInt(setting::kDoImageFlipVertical, 1);
     }},
    {"colour",
     [](SettingsStore& s, const std::string&) {
       s.SetInt(setting::kDoImageColorCorrection, 1);
       s.SetInt(setting::kImageBrightness, 20);
       s.SetInt(setting::kImageContrast, -15);
       s.SetInt(setting::kImageInvert, 1);
     }},
    {"greyscale",
     [](SettingsStore& s, const std::string&) { s.SetInt(setting::kDoImageGreyscale, 1); }},
    {"threshold",
     [](SettingsStore& s, const std::string&) {
       s.SetInt(setting::kDoImageThreshold, 1);
       s.SetInt(setting::kImageThreshold, 100);
     }},
    {"dither", [](SettingsStore& s, const std::string&) { s.SetInt(setting::kDoImageDither, 1); }},
    {"8-bit", [](SettingsStore& s, const std::string&) { s.SetInt(setting::kPngBpp, 8); }},
    {"24-bit", [](SettingsStore& s, const std::string&) { s.SetInt(setting::kPngBpp, 24); }},
    {"32-bit interlaced",
     [](SettingsStore& s, const std::string&) {
       s.SetInt(setting::kPngBpp, 32);
       s.SetInt(setting::kPngInterlaced, 1);
     }},
    {"frame", [](SettingsStore& s, const std::string&) { Frame(s); }},
    {"text watermark", [](SettingsStore& s, const std::string&) { TextWatermark(s); }},
    {"picture watermark", &PictureWatermark},
    {"all at once",
     [](SettingsStore& s, const std::string& scratch) {
       s.SetInt(setting::kDoImageRotation, 1);
       s.SetInt(setting::kImageRotation, 90);
       s.SetInt(setting::kDoImageGreyscale, 1);
       s.SetInt(setting::kPngBpp, 8);
       Frame(s);
       PictureWatermark(s, scratch);
     }},
};

class PreviewTest : public ::testing::Test {
 protected:
  // The input is a 47x31 32-bit TGA in in/. Output goes to out/ as png, with the counter starting
  // at 7 and a mask that puts the name, the counter and the depth in the file name.
  void SetUp() override {
    settings = testing::DefaultSettings();
    // A gradient with a translucent corner, so every step has something to change.
    fixture::TgaDescription desc;
    desc.pixelDepth = 32;
    desc.attributeBits = 8;
    desc.width = 47;
    desc.height = 31;
    for (int y = 0; y < desc.height; ++y) {
      for (int x = 0; x < desc.width; ++x) {
        // Red rises by 5 a column (0 to 230), green by 8 a row (0 to 240), and blue falls by 3 a
        // column (255 to 117); the 8x8 top-left corner has alpha 90.
        desc.pixels.push_back({static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 8),
                               static_cast<uint8_t>(255 - x * 3),
                               static_cast<uint8_t>(x < 8 && y < 8 ? 90 : 255)});
      }
    }
    input = scratch.File("in/Gradient.tga");
    fs::create_directories(scratch.File("in"));
    fs::create_directories(scratch.File("out"));
    ASSERT_TRUE(fixture::WriteTga(input, desc));
    project.state.currentOutputFolder = scratch.File("out") + "/";
    project.state.outputExtension = "png";
    project.state.fileCounter = 7;
    settings.SetText(setting::kFilenameMask, "%filename%_%n%_%bpp%.%ext%");
  }
  // The font as the desktop loads it for a run, from the settings.
  RunContext Context() {
    // PrepareWatermark loads the font into this fixture's handle before each context is made, so
    // the context's font pointer stays valid while the fixture lives.
    EXPECT_EQ(PrepareWatermark(settings, &LinkedOverlaySteps(), font), RunProblem::None);
    RunContext ctx{settings, project, progress, font.get(), {}};
    ctx.overlays = &LinkedOverlaySteps();
    return ctx;
  }
  Preview Render(const PreviewHooks& hooks = {}) {
    return RenderPreview(Context(), FileJob{input, ""}, hooks);
  }
  // Converts the file as the desktop's Convert does and gives what was written.
  std::string Convert(std::string& path) {
    // Only this one input is queued, so exactly one outcome should settle; any other count gives
    // an empty string.
    project.inputs.clear();
    project.inputs[input] = InputEntry{""};
    RunContext ctx = Context();
    std::vector<FileOutcome> settled;
    ctx.onSettled = [&](const FileOutcome& file, const RunTally&) { settled.push_back(file); };
    RunConversion(ctx);
    if (settled.size() != 1) return {};
    path = settled[0].facts.outputPath;
    // A failed file yields its reason after "failed: ", so the failing-file test can compare it
    // with the preview's own reason.
    return settled[0].reason.empty() ? fixture::ReadAll(path) : "failed: " + settled[0].reason;
  }

  fixture::ScratchFolder scratch;
  SettingsStore settings;
  Project project;
  ConversionProgress progress;
  WatermarkFontHandle font = NoWatermarkFont();
  std::string input;
};

TEST_F(PreviewTest, BytesAreTheWrittenFile) {
  // Settings are reset for every case, but the counter and the out folder carry over from case to
  // case.
  for (const SettingsCase& c : kCases) {
    SCOPED_TRACE(c.name);
    settings = testing::DefaultSettings();
    settings.SetText(setting::kFilenameMask, "%filename%_%n%_%bpp%.%ext%");
    c.set(settings, scratch.path());
    // Saved before rendering, to show the preview takes no number.
    const int32_t counter = project.state.fileCounter;
    const Preview preview = Render();
    ASSERT_EQ(preview.status, Preview::Status::kReady) << preview.reason;
    // Nothing written or counted by the preview.
    EXPECT_TRUE(fs::is_empty(scratch.File("out")));
    EXPECT_EQ(project.state.fileCounter, counter);

    std::string written;
    const std::string bytes = Convert(written);
    // Removed so that the next case's preview again finds out/ empty.
    fs::remove(written);
    EXPECT_EQ(preview.facts.outputPath, written);
    // "%n%" as the next run gives it, nothing taken by the preview.
    char number[8];
    // A counter of 7 gives 00007, so the first case expects out/Gradient_00007_ followed by the
    // depth and .png; later cases use whatever the earlier runs left.
    std::snprintf(number, sizeof number, "%05d", counter);
    EXPECT_EQ(preview.facts.outputPath,
              scratch.File("out/Gradient_" + std::string(number) + "_" +
                           std::to_string(preview.facts.targetBitsPerPixel) + ".png"));
    // Byte for byte: the preview encodes exactly what the run writes.
    ASSERT_EQ(std::string(preview.bytes.begin(), preview.bytes.end()), bytes);

    // The picture shown is the one the bytes hold.
    FIMEMORY* memory = FreeImage_OpenMemory(const_cast<BYTE*>(preview.bytes.data()),
                                            static_cast<DWORD>(preview.bytes.size()));
    const Bitmap decoded(FreeImage_LoadFromMemory(FIF_PNG, memory, 0));
    FreeImage_CloseMemory(memory);
    ASSERT_TRUE(decoded);
    ASSERT_TRUE(preview.after);
    EXPECT_EQ(static_cast<int>(preview.after.width()), preview.facts.finalWidth);
    EXPECT_EQ(static_cast<int>(preview.after.height()), preview.facts.finalHeight);
    // Both are converted to 32 bits, so an 8-bit, 24-bit or 32-bit result compares with the same
    // row layout.
    const Bitmap shown(FreeImage_ConvertTo32Bits(preview.after.get()));
    const Bitmap read(FreeImage_ConvertTo32Bits(decoded.get()));
    for (unsigned y = 0; y < shown.height(); ++y) {
      ASSERT_EQ(0, std::memcmp(FreeImage_GetScanLine(shown.get(), static_cast<int>(y)),
                               FreeImage_GetScanLine(read.get(), static_cast<int>(y)),
                               FreeImage_GetLine(shown.get())))
          << "row " << y;
    }
    // before is the input as decoded, ahead of every step: the TGA's 47 columns at 32 bits.
    EXPECT_EQ(preview.before.width(), 47u);
    EXPECT_EQ(preview.before.bpp(), 32u);
  }
}

TEST_F(PreviewTest, FailingFileGivesTheRunsReason) {
  // Forty bytes of 'x' cannot be read as a TGA. The preview fails with no picture, and the run
  // fails with the same reason and writes nothing.
  input = scratch.File("in/Broken.tga");
  ASSERT_TRUE(fixture::WriteFileBytes(input, std::vector<uint8_t>(40, 'x')));
  const Preview preview = Render();
  EXPECT_EQ(preview.status, Preview::Status::kFailed);
  EXPECT_FALSE(preview.after);
  std::string written;
  const std::string outcome = Convert(written);
  ASSERT_TRUE(outcome.starts_with("failed: ")) << outcome;
  EXPECT_EQ("failed: " + preview.reason, outcome);
  EXPECT_TRUE(fs::is_empty(scratch.File("out")));
}

TEST_F(PreviewTest, StoppedLookEndsAtTheNextStepAndSaysSo) {
  TextWatermark(settings);
  std::stop_source stop;
  PreviewHooks hooks;
  hooks.stop = stop.get_token();
  std::vector<size_t> stages;
  hooks.progress = [&](size_t done, size_t total) {
    stages.push_back(done);
    EXPECT_EQ(total, ImageSteps().size() + 2);
    // The progress total is the image steps plus two more stages. Stop is requested inside the
    // third progress call, so the preview must end at its next check without telling a fourth
    // stage.
    if (done == 3) stop.request_stop();  // a newer change came in during the third stage
  };
  const Preview preview = Render(hooks);
  EXPECT_EQ(preview.status, Preview::Status::kStopped);
  EXPECT_TRUE(preview.bytes.empty());
  EXPECT_EQ(stages, (std::vector<size_t>{1, 2, 3}));

  // Not stopped: every stage is told, in order.
  stages.clear();
  // An empty token never asks to stop.
  hooks.stop = {};
  hooks.progress = [&](size_t done, size_t) { stages.push_back(done); };
  ASSERT_EQ(Render(hooks).status, Preview::Status::kReady);
  ASSERT_EQ(stages.size(), ImageSteps().size() + 2);
  // done counts 1, 2, and so on up to the total, one call per stage.
  for (size_t i = 0; i < stages.size(); ++i) EXPECT_EQ(stages[i], i + 1);
}

}  // namespace
}  // namespace rondix
