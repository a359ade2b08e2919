// The ownership contract every pixel step keeps: no image in, none out; a step that is off
// hands back the very image it got, without a copy.
#include "image/image_handover.h"

#include <gtest/gtest.h>

#include "image/bitmap_test_util.h"
#include "image/color_adjust.h"
#include "image/flip.h"
#include "run/output_encoding.h"
#include "image/resize.h"
#include "image/rotation.h"

namespace rondix {
namespace {

// Every switch on, so that only the missing image stops the steps.
SettingsStore EverythingOn() {
  SettingsStore settings = testing::DefaultSettings();
  for (SettingName name : {setting::kDoImageRotation, setting::kDoImageResize,
                           setting::kDoImageFlipHorizontal, setting::kDoImageFlipVertical}) {
    settings.SetInt(name, 1);
  }
  settings.SetInt(setting::kImageRotation, 90);
  settings.SetInt(setting::kImageWidth, 10);
  settings.SetInt(setting::kImageHeight, 10);
  for (SettingName name : {setting::kDoImageColorCorrection, setting::kDoImageGreyscale,
                           setting::kDoImageThreshold, setting::kDoImageDither}) {
    settings.SetInt(name, 1);
  }
  return settings;
}

TEST(PixelSteps, NoImageInGivesNoImageOut) {
  const SettingsStore settings = EverythingOn();
  OutputEncoding output;
  output.extension = "png";
  output.targetBitsPerPixel = 24;
  FileFacts file;
  EXPECT_EQ(ApplyRotation(nullptr, settings), nullptr);
  EXPECT_EQ(ApplyResize(nullptr, 20, 20, settings), nullptr);
  ApplyFlip(nullptr, settings);
  EXPECT_EQ(ApplyColorCorrection(nullptr, settings), nullptr);
  EXPECT_EQ(ApplyGreyscale(nullptr, settings), nullptr);
  EXPECT_EQ(ApplyThreshold(nullptr, settings), nullptr);
  EXPECT_EQ(ApplyDither(nullptr, settings), nullptr);
  EXPECT_EQ(ConvertForOutput(nullptr, output, file), nullptr);
}

TEST(PixelSteps, StepsThatAreOffPassALargeImageWithoutACopy) {
  const SettingsStore settings = testing::DefaultSettings();
  ProjectState state;
  PrepareOutputFormat("png", settings, state);
  const OutputEncoding output = PreparedOutputEncoding(state);
  FileFacts file;
  file.loadedBitsPerPixel = 24;

  FIBITMAP* const image = FreeImage_Allocate(4096, 4096, 24);
  ASSERT_NE(image, nullptr);
  FIBITMAP* current = image;
  current = ApplyRotation(current, settings);
  current = ApplyResize(current, 4096, 4096, settings);
  ApplyFlip(current, settings);
  current = ApplyColorCorrection(current, settings);
  current = ApplyGreyscale(current, settings);
  current = ApplyThreshold(current, settings);
  current = ApplyDither(current, settings);
  current = ConvertForOutput(current, output, file);
  testing::Image guard(current);
  EXPECT_EQ(current, image);
  EXPECT_EQ(file.targetBitsPerPixel, 24);
}

TEST(Replaced, UnloadsTheReceivedImageOnlyWhenANewOneWasMade) {
  FIBITMAP* image = FreeImage_Allocate(2, 2, 24);
  EXPECT_EQ(Replaced(image, image), image);  // still alive: unloaded by the guard below
  testing::Image kept(image);

  FIBITMAP* failed = Replaced(FreeImage_Allocate(2, 2, 24), nullptr);
  EXPECT_EQ(failed, nullptr);
}

}  // namespace
}  // namespace rondix
