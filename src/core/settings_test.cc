/*
 * Tests the store through ResetSettings with a fixed clock and a desktop size each test chooses.
 * They cover the two reset modes, the defaults that are not zero and window centring. They also
 * cover byte narrowing, lookup that ignores case, and how bad names, indexes and value types are
 * ignored.
 */
#include "core/settings.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace rondix {
namespace {

constexpr int32_t kNow = 1700000000;

SettingsEnvironment Environment(std::optional<DesktopSize> desktop) {
  SettingsEnvironment env;
  // A fixed clock, so the Now defaults compare equal to kNow.
  env.now = [] { return kNow; };
  // With no desktop given, desktopSize stays empty, which DefaultValue treats as an unknown size.
  if (desktop) env.desktopSize = [desktop] { return desktop; };
  return env;
}

SettingsStore Reset(bool forCommandLine,
                    std::optional<DesktopSize> desktop = DesktopSize{1920, 1080}) {
  SettingsStore store;
  store.environment = Environment(desktop);
  ResetSettings(store, forCommandLine);
  return store;
}

// Compares every row except Keep Aspect Ratio, the one the mode is meant to change.
TEST(Settings, CommandLineResetDiffersOnlyInKeepAspectRatio) {
  SettingsStore normal = Reset(false);
  SettingsStore commandLine = Reset(true);
  EXPECT_EQ(normal.Int(setting::kKeepAspectRatio), 1);
  EXPECT_EQ(commandLine.Int(setting::kKeepAspectRatio), 0);
  const int keep = setting::kKeepAspectRatio.index();
  for (int i = 0; i < static_cast<int>(SettingDefs().size()); ++i) {
    if (i == keep) continue;
    EXPECT_EQ(normal.Value(i), commandLine.Value(i)) << SettingDefs()[static_cast<size_t>(i)].key;
  }
}

TEST(Settings, DefaultsThatAreNotPlainZero) {
  SettingsStore s = Reset(false);
  EXPECT_EQ(s.Int(setting::kCfg), 19);
  EXPECT_EQ(s.Text(setting::kLanguage), "en");
  EXPECT_EQ(s.Int(setting::kUpdateRange), 2);
  EXPECT_EQ(s.Int(setting::kUpdateDate), kNow);
  EXPECT_EQ(s.Int(setting::kCustomTimestamp), kNow);
  EXPECT_EQ(s.Int(setting::kWindowWidth), 510);
  EXPECT_EQ(s.Int(setting::kWindowHeight), 260);
  EXPECT_EQ(s.Text(setting::kUiTheme), "handdrawn");
  // Both formats come from the first entries of the format lists, not from the table.
  EXPECT_EQ(s.Text(setting::kInputFormat), "tga");
  EXPECT_EQ(s.Text(setting::kOutputFormat), "png");
  EXPECT_EQ(s.Int(setting::kRawToneMapping), 2);
  EXPECT_EQ(s.Int(setting::kJpgQuality), 95);
  EXPECT_EQ(s.Int(setting::kWebpQuality), 100);
  EXPECT_EQ(s.Int(setting::kImageResizeAlgorithm), 3);
  EXPECT_FLOAT_EQ(s.Float(setting::kImageGamma), 1.0f);
  EXPECT_EQ(s.Int(setting::kSolidOpacity), 255);
  EXPECT_EQ(s.Text(setting::kFont), "Arial");
  EXPECT_EQ(s.Int(setting::kFontSize), 14);
  EXPECT_EQ(s.Int(setting::kBackOpacity), 1);
  EXPECT_EQ(s.Int(setting::kTextPosition), 8);
  EXPECT_EQ(s.Int(setting::kWatermarkImagePosition), 8);
  EXPECT_EQ(s.Int(setting::kTextXOffset), 10);
  EXPECT_EQ(s.Int(setting::kWatermarkImageScale), 10);
  EXPECT_EQ(s.Text(setting::kFilenameMask), "%filename%.%ext%");
  EXPECT_EQ(s.Int(setting::kOutFoldersNumber), 5);
  EXPECT_EQ(s.Int(setting::kKeepSubfolders), 1);
  EXPECT_EQ(s.Text(setting::kSolidBottomColor), "000000");
  EXPECT_EQ(s.Text(setting::kFontColor), "FFFFFF");
}

TEST(Settings, WindowPositionComesFromTheDesktopSize) {
  // Each case traces (w - 510) / 2 and (h - 260) / 2: 1025 gives 257 and 769 gives 254. A size
  // equal to the window gives 100, and one pixel more gives 0.
  struct Case {
    std::optional<DesktopSize> desktop;
    int32_t x, y;
  } cases[] = {
      {DesktopSize{1920, 1080}, 705, 410},
      {DesktopSize{500, 1080}, 100, 410},  // narrower than the window
      {DesktopSize{510, 260}, 100, 100},   // exactly the window: not wider, not taller
      {DesktopSize{511, 261}, 0, 0},
      {DesktopSize{1025, 769}, 257, 254},  // integer division
      {std::nullopt, 100, 100},            // no desktop known
  };
  for (const Case& c : cases) {
    SettingsStore s = Reset(false, c.desktop);
    EXPECT_EQ(s.Int(setting::kWindowX), c.x);
    EXPECT_EQ(s.Int(setting::kWindowY), c.y);
  }
  // A desktop layer that cannot tell the size.
  SettingsStore s;
  // A callback that exists but returns no size takes the same fallback as having no callback.
  s.environment.desktopSize = [] { return std::optional<DesktopSize>(); };
  ResetSettings(s, false);
  EXPECT_EQ(s.Int(setting::kWindowX), 100);
  EXPECT_EQ(s.Int(setting::kWindowY), 100);
}

// Checks narrowing three ways: ToByte directly, SetInt on a Byte row, and SetValue after an
// int32_t cast, which already turns 0x100000001 into 1.
TEST(Settings, ByteSettingsKeepTheLowEightBits) {
  struct Case {
    int64_t in;
    int32_t out;
  } cases[] = {{1, 1},   {127, 127}, {128, -128}, {200, -56},  {255, -1},
               {256, 0}, {300, 44},  {-1, -1},    {-129, 127}, {0x100000001LL, 1}};
  SettingsStore s = Reset(false);
  for (const Case& c : cases) {
    EXPECT_EQ(ToByte(c.in), c.out) << c.in;
    s.SetInt(setting::kDoImageResize, c.in);
    EXPECT_EQ(s.Int(setting::kDoImageResize), c.out) << c.in;
    s.SetValue(setting::kPngInterlaced.index(), static_cast<int32_t>(c.in));
    EXPECT_EQ(s.Int(setting::kPngInterlaced), c.out) << c.in;
  }
  // A Long row is not narrowed.
  s.SetInt(setting::kImageWidth, 300);  // a long keeps its value
  EXPECT_EQ(s.Int(setting::kImageWidth), 300);
}

TEST(Settings, NamesIgnoreCaseAndRepeatedKeysStaySeparate) {
  SettingsStore s = Reset(false);
  // Lookup ignores case, and Image Rotation appears under both Transform and Watermark; only the
  // Transform row changes.
  s.SetValue(FindSettingIndex("transform", "IMAGE ROTATION"), int32_t{90});
  EXPECT_EQ(s.Int(setting::kImageRotation), 90);
  EXPECT_EQ(s.Int(setting::kWatermarkImageRotation), 0);
  // Input and Output each have a Format key, and writing one leaves the other unchanged.
  s.SetText(setting::kOutputFormat, "jpg");
  EXPECT_EQ(s.Text(setting::kInputFormat), "tga");
  EXPECT_EQ(s.Value(FindSettingIndex("output", "format")), SettingValue("jpg"));
  s.SetFloat(setting::kImageGamma, 2.5f);
  EXPECT_FLOAT_EQ(s.Float(setting::kImageGamma), 2.5f);

  // Unknown names and values of the wrong type change nothing.
  EXPECT_EQ(FindSettingIndex("Transform", "No Such Key"), -1);
  EXPECT_EQ(FindSettingIndex("Nowhere", "Text"), -1);
  // The write to an out-of-range index is ignored, and the read gives the shared zero.
  s.SetValue(-1, int32_t{5});
  EXPECT_EQ(s.Value(-1), SettingValue(int32_t{0}));
  s.SetInt(SettingName(), 5);
  EXPECT_EQ(s.Int(SettingName()), 0);
  EXPECT_EQ(s.Text(SettingName()), "");
  // A string written to a Long row is dropped, so the row keeps its default of 0.
  s.SetText(setting::kImageWidth, "12");
  EXPECT_EQ(s.Int(setting::kImageWidth), 0);

  // Every group and key names exactly one row.
  for (size_t i = 0; i < SettingDefs().size(); ++i) {
    // Also proves that no group and key pair repeats, since a duplicate would map to the earlier
    // row.
    EXPECT_EQ(FindSettingIndex(SettingDefs()[i].group, SettingDefs()[i].key), static_cast<int>(i));
  }
}

TEST(Settings, ResetRestoresDefaultsAfterChanges) {
  SettingsStore s = Reset(true);
  s.SetInt(setting::kPngBpp, 24);
  s.SetText(setting::kWatermarkText, "changed");
  // The second reset overwrites both changed values with their defaults.
  ResetSettings(s, true);
  EXPECT_EQ(s.Int(setting::kPngBpp), 0);
  EXPECT_EQ(s.Text(setting::kWatermarkText), kDefaultWatermarkText);
}

}  // namespace
}  // namespace rondix
