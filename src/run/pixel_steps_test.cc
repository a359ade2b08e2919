// The ownership contract every pixel step keeps: no image in, none out; a step that is off
// hands back the very image it got, without a copy.
#include <gtest/gtest.h>

#include <utility>

#include "core/settings_test_util.h"
#include "image/bitmap_test_util.h"
#include "image/color_adjust.h"
#include "image/flip.h"
#include "image/resize.h"
#include "image/rotation.h"
#include "run/image_step_params.h"
#include "run/output_encoding.h"

namespace rondix {
namespace {

// Every switch on, so that only the missing image stops the steps.
SettingsStore EverythingOn() {
  // Starts from the test defaults and turns each geometry switch on, so that a step would act if
  // it were given an image.
  SettingsStore settings = testing::DefaultSettings();
  for (SettingName name : {setting::kDoImageRotation, setting::kDoImageResize,
                           setting::kDoImageFlipHorizontal, setting::kDoImageFlipVertical}) {
    settings.SetInt(name, 1);
  }
  // Gives the switches something to do, a 90 degree turn and a width and height of 10, so that
  // only the empty input can explain an empty output.
  settings.SetInt(setting::kImageRotation, 90);
  settings.SetInt(setting::kImageWidth, 10);
  settings.SetInt(setting::kImageHeight, 10);
  for (SettingName name : {setting::kDoImageColorCorrection, setting::kDoImageGreyscale,
                           setting::kDoImageThreshold, setting::kDoImageDither}) {
    settings.SetInt(name, 1);
  }
  return settings;
}

// Each step, with its switch on, gets an empty Bitmap and must return an empty one rather than
// fail or allocate; ConvertForOutput is held to the same rule with the png target.
TEST(PixelSteps, NoImageInGivesNoImageOut) {
  const ImageStepParams params = ReadImageStepParams(EverythingOn(), "png");
  EXPECT_EQ(Rotate(Bitmap(), params.rotation), nullptr);
  EXPECT_EQ(Resize(Bitmap(), params.resize), nullptr);
  EXPECT_EQ(Flip(Bitmap(), params.flip), nullptr);
  EXPECT_EQ(CorrectColors(Bitmap(), params.colorCorrection), nullptr);
  EXPECT_EQ(Greyscale(Bitmap(), params.greyscale), nullptr);
  EXPECT_EQ(Threshold(Bitmap(), params.threshold), nullptr);
  EXPECT_EQ(Dither(Bitmap(), params.dither), nullptr);
  EXPECT_EQ(ConvertForOutput(Bitmap(), params.output.targetBitsPerPixel, params.output.extension),
            nullptr);
}

// With the defaults every step is off, so the pointer taken before the chain must come back
// unchanged after it. A 4096 by 4096 24-bit picture holds 4096 * 4096 * 3 = 50331648 bytes (48
// MiB), so a copy at any step would be costly.
TEST(PixelSteps, StepsThatAreOffPassALargeImageWithoutACopy) {
  const SettingsStore settings = testing::DefaultSettings();
  const ImageStepParams params = ReadImageStepParams(settings, "png");

  Bitmap current(FreeImage_Allocate(4096, 4096, 24));
  ASSERT_TRUE(current);
  FIBITMAP* const image = current.get();
  current = Rotate(std::move(current), params.rotation);
  current = Resize(std::move(current), params.resize);
  current = Flip(std::move(current), params.flip);
  current = CorrectColors(std::move(current), params.colorCorrection);
  current = Greyscale(std::move(current), params.greyscale);
  current = Threshold(std::move(current), params.threshold);
  current = Dither(std::move(current), params.dither);
  // The defaults keep the loaded 24 bits per pixel, which the last check asserts, so
  // ConvertForOutput has no depth change to make.
  const int32_t target = TargetBitsPerPixel(params.output, 24);
  current = ConvertForOutput(std::move(current), target, params.output.extension);
  EXPECT_EQ(current.get(), image);
  EXPECT_EQ(target, 24);
}

}  // namespace
}  // namespace rondix
