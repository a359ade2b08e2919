/*
 * Tests LoadProfile on profile files written into a scratch folder: which group is read, the order
 * keys apply in, the keys left out, one option's own profile key, the jobs count and the failures.
 * Each test starts from settings reset by ResetSettings.
 */
#include "cli/profile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/tga_writer.h"

namespace rondix {
namespace {

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSettings(settings, true); }

  std::string Write(const std::string& text) {
    std::string path = folder.File("profile.ini");
    // Written in binary so the "\r\n" line ends reach the file as given.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  fixture::ScratchFolder folder;
  SettingsStore settings;
};

TEST_F(ProfileTest, AppliesTheCliGroupInFileOrder) {
  std::string path = Write(
      "[Other]\r\n--jpg-quality = 11\r\n"
      "[CLI]\r\n"
      "--jpg-quality = 80\r\n"
      "--WM-TEXT = first\r\n"
      "--wm-image = pic.png\r\n"
      "--width = $10\r\n"
      "--gamma = 2.5\r\n"
      "--resize-algorithm = Lanczos\r\n"
      "--flip-horizontal = 0\r\n"
      "--no-subfolders = 1\r\n"
      "--height =\r\n"
      "--filename-mask = \"%filename%-p.%ext%\"\r\n"
      "--wm-font = \"Quoted Font\"\r\n"
      "-i = ignored.tga\r\n"
      "--profile = other.ini\r\n"
      "--unknown = 1\r\n"
      "[Later]\r\n--png-bpp = 8\r\n");
  // Keys in "[Other]" and "[Later]" look like options but lie outside the CLI group, so the 11 and
  // the 8 must not appear.
  ASSERT_TRUE(LoadProfile(path, settings));
  EXPECT_EQ(settings.Int(setting::kJpgQuality), 80);
  EXPECT_EQ(settings.Text(setting::kWatermarkText), "first");
  EXPECT_EQ(settings.Int(setting::kDoWatermark), 2);  // the image came later
  // "$10" is read as the number 16, and setting the width also sets "Do Image Resize" to 1.
  EXPECT_EQ(settings.Int(setting::kImageWidth), 16);
  EXPECT_EQ(settings.Int(setting::kDoImageResize), 1);
  EXPECT_FLOAT_EQ(settings.Float(setting::kImageGamma), 2.5f);
  // Setting the gamma also turns colour correction on.
  EXPECT_EQ(settings.Int(setting::kDoImageColorCorrection), 1);
  EXPECT_EQ(settings.Int(setting::kImageResizeAlgorithm), 5);
  EXPECT_EQ(settings.Int(setting::kDoImageFlipHorizontal), 1);  // a flag, whatever its value
  // The flag stores its own value, 0 here, not the 1 written in the file.
  EXPECT_EQ(settings.Int(setting::kKeepSubfolders), 0);
  EXPECT_EQ(settings.Int(setting::kImageHeight), 0);  // empty value, no error
  EXPECT_EQ(settings.Text(setting::kFilenameMask), "%filename%-p.%ext%");
  EXPECT_EQ(settings.Text(setting::kFont), "\"Quoted Font\"");  // only the mask is unquoted
  EXPECT_EQ(settings.Int(setting::kPngBpp), 0);                 // other groups are never read
}

TEST_F(ProfileTest, FrameOpacityHasItsOwnProfileKey) {
  ASSERT_TRUE(LoadProfile(Write("[cli]\r\n--WM-SOLID-OPACITY = 7\r\n--fr-solid-opacity = 9\r\n"),
                          settings));
  // The group name "[cli]" matches in lower case and keys match in any case; "--fr-solid-opacity"
  // does not write this setting, which keeps the watermark key's 7.
  EXPECT_EQ(settings.Int(setting::kSolidOpacity), 7);
}

TEST_F(ProfileTest, JobsIsARunOptionAndABadCountIsIgnored) {
  FrontEndFlags flags;
  ASSERT_TRUE(LoadProfile(Write("[CLI]\r\n--jobs = 3\r\n"), settings, &flags));
  EXPECT_EQ(flags.jobs, 3);
  // A count of 0 is refused, so the 3 from the first profile stays.
  ASSERT_TRUE(LoadProfile(Write("[CLI]\r\n--JOBS = 0\r\n"), settings, &flags));
  EXPECT_EQ(flags.jobs, 3);
}

TEST_F(ProfileTest, FailuresAndEmptyProfiles) {
  EXPECT_FALSE(LoadProfile("", settings));
  EXPECT_FALSE(LoadProfile(folder.File("missing.ini"), settings));
  // A file without a CLI group and an empty file both load without error.
  EXPECT_TRUE(LoadProfile(Write("[General]\r\nCFG = 19\r\n"), settings));
  EXPECT_TRUE(LoadProfile(Write(""), settings));
  // No profile here changed the JPEG quality, so it keeps the 95 of the reset settings.
  EXPECT_EQ(settings.Int(setting::kJpgQuality), 95);
}

}  // namespace
}  // namespace rondix
