/*
 * Checks ReadImageStepParams against the settings' start values. It tests that every step starts
 * off and that each setting, changed alone, reaches its field. It checks the rotation back colour
 * through what it paints on a rotated picture, and that the output encoding follows the extension.
 * Most cases go through Read, which passes an empty extension and the default pixel limit.
 */
#include "run/image_step_params.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "core/settings_test_util.h"
#include "image/bitmap_test_util.h"

namespace rondix {
namespace {

using testing::DefaultSettings;

// Tests of the output encoding call ReadImageStepParams directly so that they can name an
// extension.
ImageStepParams Read(const SettingsStore& settings) { return ReadImageStepParams(settings, ""); }

TEST(ReadImageStepParams, EveryStepIsOffAsTheSettingsStart) {
  const ImageStepParams p = Read(DefaultSettings());
  EXPECT_FALSE(p.rotation.on);
  EXPECT_FALSE(p.resize.on);
  EXPECT_FALSE(p.flip.horizontal);
  EXPECT_FALSE(p.flip.vertical);
  EXPECT_FALSE(p.colorCorrection.on);
  EXPECT_FALSE(p.greyscale.on);
  EXPECT_FALSE(p.threshold.on);
  EXPECT_FALSE(p.dither.on);
  EXPECT_FALSE(p.drawsOverlays);
  // These are the starts that are not off or zero; the field cases below that set keepAspect to 0
  // or pick a filter rely on them.
  EXPECT_TRUE(p.resize.keepAspect);
  EXPECT_EQ(p.resize.filter, FILTER_BICUBIC);
  EXPECT_EQ(p.dither.method, FID_FS);
  EXPECT_FLOAT_EQ(p.colorCorrection.gamma, 1.0f);
}

// One setting changed from the start values, and the field that must follow it.
struct FieldCase {
  SettingName setting;
  int32_t value;
  // Each field is read back as int64_t, so bools, ints and enums all compare against one expected
  // value.
  int64_t (*field)(const ImageStepParams&);
  int64_t expected;
};

TEST(ReadImageStepParams, EachSettingReachesItsField) {
  // Each case differs from the start values in one setting; resize type 2 is listed to show that
  // only type 1 sets skipSmaller.
  const FieldCase cases[] = {
      {setting::kDoImageRotation, 1,
       [](const ImageStepParams& p) -> int64_t { return p.rotation.on; }, 1},
      {setting::kImageRotation, 45,
       [](const ImageStepParams& p) -> int64_t { return p.rotation.angle; }, 45},
      {setting::kImageRotationType, 1,
       [](const ImageStepParams& p) -> int64_t { return p.rotation.type; }, 1},
      {setting::kDoImageResize, 1, [](const ImageStepParams& p) -> int64_t { return p.resize.on; },
       1},
      {setting::kImageWidth, 640,
       [](const ImageStepParams& p) -> int64_t { return p.resize.width; }, 640},
      {setting::kImageWidthUnit, 1,
       [](const ImageStepParams& p) -> int64_t { return p.resize.widthUnit; }, 1},
      {setting::kImageHeight, 480,
       [](const ImageStepParams& p) -> int64_t { return p.resize.height; }, 480},
      {setting::kImageHeightUnit, 1,
       [](const ImageStepParams& p) -> int64_t { return p.resize.heightUnit; }, 1},
      {setting::kKeepAspectRatio, 0,
       [](const ImageStepParams& p) -> int64_t { return p.resize.keepAspect; }, 0},
      {setting::kImageResizeType, 1,
       [](const ImageStepParams& p) -> int64_t { return p.resize.skipSmaller; }, 1},
      {setting::kImageResizeType, 2,
       [](const ImageStepParams& p) -> int64_t { return p.resize.skipSmaller; }, 0},
      {setting::kImageResizeAlgorithm, 5,
       [](const ImageStepParams& p) -> int64_t { return p.resize.filter; }, FILTER_LANCZOS3},
      {setting::kDoImageFlipHorizontal, 1,
       [](const ImageStepParams& p) -> int64_t { return p.flip.horizontal; }, 1},
      {setting::kDoImageFlipVertical, 1,
       [](const ImageStepParams& p) -> int64_t { return p.flip.vertical; }, 1},
      {setting::kDoImageColorCorrection, 1,
       [](const ImageStepParams& p) -> int64_t { return p.colorCorrection.on; }, 1},
      {setting::kImageBrightness, -20,
       [](const ImageStepParams& p) -> int64_t { return p.colorCorrection.brightness; }, -20},
      {setting::kImageContrast, 30,
       [](const ImageStepParams& p) -> int64_t { return p.colorCorrection.contrast; }, 30},
      {setting::kImageInvert, 1,
       [](const ImageStepParams& p) -> int64_t { return p.colorCorrection.invert; }, 1},
      {setting::kDoImageGreyscale, 1,
       [](const ImageStepParams& p) -> int64_t { return p.greyscale.on; }, 1},
      {setting::kDoImageThreshold, 1,
       [](const ImageStepParams& p) -> int64_t { return p.threshold.on; }, 1},
      {setting::kImageThreshold, 384,
       [](const ImageStepParams& p) -> int64_t { return p.threshold.level; }, 384},
      {setting::kDoImageDither, 1, [](const ImageStepParams& p) -> int64_t { return p.dither.on; },
       1},
      {setting::kImageDitherAlgorithm, 2,
       [](const ImageStepParams& p) -> int64_t { return p.dither.method; }, FID_BAYER8x8},
      {setting::kDoFrame, 1, [](const ImageStepParams& p) -> int64_t { return p.drawsOverlays; },
       1},
      {setting::kDoWatermark, 2,
       [](const ImageStepParams& p) -> int64_t { return p.drawsOverlays; }, 1},
  };
  for (const FieldCase& c : cases) {
    // Fresh start values for each case, so an earlier case's setting cannot leak into a later one.
    SettingsStore settings = DefaultSettings();
    settings.SetInt(c.setting, c.value);
    // The message names the setting key and value, so a failure inside the loop shows which case
    // it was.
    EXPECT_EQ(c.field(Read(settings)), c.expected) << c.setting.key() << " = " << c.value;
  }

  // Gamma is a float setting, so it cannot go through the int32 table above.
  SettingsStore settings = DefaultSettings();
  settings.SetFloat(setting::kImageGamma, 2.5f);
  EXPECT_FLOAT_EQ(Read(settings).colorCorrection.gamma, 2.5f);
}

// The colour is checked through its effect. A 40x20 blue image turned by 45 degrees leaves its
// corner (0,0) outside the picture, and the test expects that corner to take the parsed back
// colour. Lowercase hex is accepted as well.
TEST(ReadImageStepParams, RotationBackColourComesFromItsText) {
  const struct {
    const char* back;
    RGBQUAD corner;
  } cases[] = {{"FF0000", testing::Rgb(255, 0, 0)},
               {"00ff00", testing::Rgb(0, 255, 0)},
               {"FF00", testing::Rgb(0, 0, 0)}};  // not six characters: black
  for (const auto& c : cases) {
    SettingsStore settings = DefaultSettings();
    settings.SetInt(setting::kDoImageRotation, 1);
    settings.SetInt(setting::kImageRotation, 45);
    settings.SetText(setting::kImageRotationBackColor, c.back);
    const Bitmap out =
        Rotate(testing::MakeImage(40, 20, 24, testing::Rgb(0, 0, 255)), Read(settings).rotation);
    // ASSERT rather than EXPECT, so GetRgb is never called on an empty bitmap.
    ASSERT_TRUE(out) << c.back;
    EXPECT_TRUE(testing::SameRgb(testing::GetRgb(out.get(), 0, 0), c.corner)) << c.back;
  }
}

TEST(ReadImageStepParams, OutputDepthIsTheRunsFormat) {
  SettingsStore settings = DefaultSettings();
  // With png and the start values, the depth is left automatic.
  OutputEncoding depth = ReadImageStepParams(settings, "png").output;
  EXPECT_EQ(depth.extension, "png");
  EXPECT_TRUE(depth.automaticDepth);

  // Fixing the jpg depth at 8 turns off automatic depth for a jpg run and sets the target to 8.
  settings.SetInt(setting::kJpgBpp, 8);
  depth = ReadImageStepParams(settings, "jpg").output;
  EXPECT_EQ(depth.extension, "jpg");
  EXPECT_EQ(depth.targetBitsPerPixel, 8);
  EXPECT_FALSE(depth.automaticDepth);
}

}  // namespace
}  // namespace rondix
