/*
 * Runs RunImageSteps with overlay functions that record what they see, appending to the global
 * `seen`. It checks the step order, the depth and size the frame and watermark get, and how a
 * missing overlay module fails only the files that draw. It also checks that the reason names the
 * first step that lost the image. The fixture sets png output and the file's loaded and target
 * depth to 24. Run passes a beforeWatermark callback that records "wait", so the wait shows up in
 * `seen` in order.
 */
#include "run/image_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/settings_test_util.h"
#include "image/bitmap_test_util.h"

namespace rondix {
namespace {

// What the stand-in overlay module saw, in order.
std::vector<std::string> seen;

// Records the bitmap's depth and size followed by the size the step was told, such as "frame 8-bit
// 4x8 on 4x8".
std::string Seen(const char* step, FIBITMAP* image, int width, int height) {
  return std::string(step) + " " + std::to_string(FreeImage_GetBPP(image)) + "-bit " +
         std::to_string(FreeImage_GetWidth(image)) + "x" +
         std::to_string(FreeImage_GetHeight(image)) + " on " + std::to_string(width) + "x" +
         std::to_string(height);
}

// Hands back the same pointer, so a drawn frame keeps the very bitmap the chain gave it.
FIBITMAP* RecordFrame(FIBITMAP* image, int width, int height, const FrameParams&) {
  seen.push_back(Seen("frame", image, width, height));
  return image;
}

FIBITMAP* LoseFrame(FIBITMAP* image, int, int, const FrameParams&) {
  // Wrapping the raw bitmap frees it when the function returns, and returning null makes the frame
  // step lose the image.
  Bitmap dropped(image);  // the module owns what it is given
  seen.emplace_back("frame lost it");
  return nullptr;
}

// Also records the file's final size from the facts, to show it is the size after resizing.
FIBITMAP* RecordWatermark(FIBITMAP* image, int width, int height, const WatermarkParams&,
                          const FileFacts& file, const OutputEncoding&) {
  seen.push_back(Seen("watermark", image, width, height) + " at " +
                 std::to_string(file.finalWidth) + "x" + std::to_string(file.finalHeight));
  return image;
}

// Only the frame and watermark entries are filled in; the other three are null.
constexpr OverlaySteps kRecording{&RecordFrame, &RecordWatermark, nullptr, nullptr, nullptr};
constexpr OverlaySteps kLosing{&LoseFrame, &RecordWatermark, nullptr, nullptr, nullptr};

class ImageStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetUp is also called at the top of each loop case, so `seen`, the settings and the facts
    // start afresh each time.
    seen.clear();
    settings = testing::DefaultSettings();
    settings.SetInt(setting::kPngBpp, 24);
    facts.targetBitsPerPixel = 24;
    facts.loadedBitsPerPixel = 24;
  }
  SteppedImage Run(Bitmap image, const OverlaySteps* overlays) {
    // The stop token and stepDone are left default, so nothing stops the chain and no progress is
    // reported.
    ImageStepFile file{facts, overlays, [] { seen.emplace_back("wait"); }};
    return RunImageSteps(std::move(image), ReadImageStepParams(settings, "png"), file);
  }

  SettingsStore settings;
  FileFacts facts;
};

TEST_F(ImageStepsTest, RunInTheirFixedOrder) {
  std::vector<std::string> names;
  for (const ImageStepRow& step : ImageSteps()) names.emplace_back(step.name);
  EXPECT_EQ(names, (std::vector<std::string>{
                       "rotation", "resize", "flip", "colour correction", "greyscale", "threshold",
                       "dither", "frame and watermark", "frame", "watermark", "output depth"}));

  // Turned (4x2 -> 2x4), doubled (-> 4x8), made grey; the overlays see all of that and the
  // size after resizing; the output depth comes last.
  settings.SetInt(setting::kDoImageRotation, 1);
  settings.SetInt(setting::kImageRotation, 90);
  settings.SetInt(setting::kDoImageResize, 1);
  settings.SetInt(setting::kImageWidth, 200);
  settings.SetInt(setting::kImageWidthUnit, 1);
  settings.SetInt(setting::kImageHeight, 200);
  settings.SetInt(setting::kImageHeightUnit, 1);
  settings.SetInt(setting::kKeepAspectRatio, 0);
  // Greyscale makes the picture 8-bit before the overlays, so they see 8 bits, and the output
  // depth step brings it back to the png setting of 24.
  settings.SetInt(setting::kDoImageGreyscale, 1);
  settings.SetInt(setting::kDoFrame, 1);
  const SteppedImage done = Run(testing::MakeImage(4, 2, 24), &kRecording);
  ASSERT_TRUE(done.image) << done.reason;
  EXPECT_EQ(seen, (std::vector<std::string>{"frame 8-bit 4x8 on 4x8", "wait",
                                            "watermark 8-bit 4x8 on 4x8 at 4x8"}));
  EXPECT_EQ(done.image.bpp(), 24u);
  // ResizeStep leaves the size after resizing in the file's facts.
  EXPECT_EQ(facts.finalWidth, 4);
  EXPECT_EQ(facts.finalHeight, 8);
  EXPECT_EQ(facts.targetBitsPerPixel, 24);
}

TEST_F(ImageStepsTest, AMissingOverlayModuleFailsOnlyTheFilesThatDraw) {
  const struct {
    int frame, watermark;
    const OverlaySteps* overlays;
    bool kept;
  } cases[] = {
      {0, 0, nullptr, true},     {1, 0, nullptr, false},    {0, 2, nullptr, false},
      {1, 0, &kRecording, true}, {0, 0, &kRecording, true},
  };
  for (const auto& c : cases) {
    SetUp();
    settings.SetInt(setting::kDoFrame, c.frame);
    settings.SetInt(setting::kDoWatermark, c.watermark);
    Bitmap image = testing::MakeImage(3, 3, 24);
    // Keeps the raw pointer so the test can check that the same bitmap comes back.
    FIBITMAP* const given = image.get();
    const SteppedImage done = Run(std::move(image), c.overlays);
    EXPECT_EQ(static_cast<bool>(done.image), c.kept) << c.frame << c.watermark;
    if (c.kept) {
      EXPECT_EQ(done.image.get(), given);  // every step off or drawing in place: no copy
      EXPECT_EQ(done.reason, "");
    } else {
      EXPECT_EQ(done.reason, "the frame and watermark step failed");
    }
  }
}

TEST_F(ImageStepsTest, TheReasonNamesTheFirstStepThatLostTheImage) {
  const struct {
    const char* why;
    int resizeWidth;  // 0: no resizing
    int32_t depth;    // the run's output depth
    const OverlaySteps* overlays;
    const char* reason;
    int finalWidth;
    std::vector<std::string> seen;
  } cases[] = {
      {"too large", 2000000000, 24, &kRecording, "the resize step failed", 0, {"wait"}},
      {"frame", 0, 24, &kLosing, "the frame step failed", 5, {"frame lost it", "wait"}},
      {"depth", 0, 12, nullptr, "the output depth step failed", 5, {}},
  };
  for (const auto& c : cases) {
    SetUp();
    settings.SetInt(setting::kDoImageResize, c.resizeWidth != 0 ? 1 : 0);
    settings.SetInt(setting::kImageWidth, c.resizeWidth);
    // A height of 1 with aspect keeping off makes the width alone decide the size.
    settings.SetInt(setting::kImageHeight, 1);
    settings.SetInt(setting::kKeepAspectRatio, 0);
    // The run's png depth differs by case; a depth of 12 is expected to make the output depth step
    // fail.
    settings.SetInt(setting::kPngBpp, c.depth);
    const SteppedImage done = Run(testing::MakeImage(5, 4, 24), c.overlays);
    EXPECT_FALSE(done.image) << c.why;
    EXPECT_EQ(done.reason, c.reason) << c.why;
    EXPECT_EQ(facts.finalWidth, c.finalWidth) << c.why;
    EXPECT_EQ(seen, c.seen) << c.why;
  }
}

}  // namespace
}  // namespace rondix
