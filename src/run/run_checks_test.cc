/*
 * Table-driven tests of the pre-run checks: each case pairs a check's result with the problem
 * expected and names itself for the failure message. The file checks run against small fixtures in
 * a scratch folder. The settings checks each start from the default settings store, with a few
 * integers and the gamma set on top, so a case states only what it changes.
 */
#include "run/run_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/settings_test_util.h"
#include "image/bitmap_test_util.h"
#include "support/tga_writer.h"

namespace rondix {
namespace {

namespace fs = std::filesystem;

TEST(RunChecks, InputsAndOutputFolder) {
  fixture::ScratchFolder scratch;
  // The trailing slash lets fixture names be appended directly.
  const std::string dir = scratch.path() + "/";
  // One byte: the smallest non-empty file.
  std::ofstream(dir + "a.tga") << "x";
  // This file is non-empty but has no extension, so it fails the first test. Because it exists,
  // the answer is NotAnInputFile.
  std::ofstream(dir + "noext") << "x";
  // Created and closed at once, so it holds zero bytes.
  std::ofstream(dir + "empty.tga");
  // A folder with a .tga name passes the extension test but is not a file. Because it exists, it
  // also yields NotAnInputFile rather than MissingInputFile.
  fs::create_directories(dir + "folder.tga");

  // Every check runs while the array is initialized, after the fixtures above exist; the loop
  // below only compares.
  const struct {
    std::string what;
    RunProblem got;
    RunProblem expected;
  } cases[] = {
      {"named file", CheckNamedInputFile(dir + "a.tga"), RunProblem::None},
      {"named file missing", CheckNamedInputFile(dir + "b.tga"), RunProblem::MissingInputFile},
      {"named file empty", CheckNamedInputFile(dir + "empty.tga"), RunProblem::NotAnInputFile},
      {"named file without extension", CheckNamedInputFile(dir + "noext"),
       RunProblem::NotAnInputFile},
      {"named folder as a file", CheckNamedInputFile(dir + "folder.tga"),
       RunProblem::NotAnInputFile},
      {"folder with files", CheckNamedInputFolder(2), RunProblem::None},
      {"folder without files", CheckNamedInputFolder(0), RunProblem::EmptyInputFolder},
      {"no inputs", CheckInputFiles({}), RunProblem::NoInputFiles},
      {"one input", CheckInputFiles({{dir + "a.tga", {}}}), RunProblem::None},
      {"no output folder", CheckOutputFolderGiven(""), RunProblem::NoOutputFolder},
      {"output folder", CheckOutputFolderGiven("out"), RunProblem::None},
      {"output folder above", CheckOutputFolderNotAbove("../out"), RunProblem::OutputFolderAbove},
      {"output folder below", CheckOutputFolderNotAbove("./out"), RunProblem::None},
      {"existing folder", CheckOutputFolderExists(dir), RunProblem::None},
      {"missing folder", CheckOutputFolderExists(dir + "missing/"),
       RunProblem::InvalidOutputFolder},
      {"file as folder", CheckOutputFolderExists(dir + "a.tga"), RunProblem::InvalidOutputFolder},
      {"empty folder name", CheckOutputFolderExists(""), RunProblem::InvalidOutputFolder},
  };
  // `what` names the failing case, since every row runs the same assertion.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(RunChecks, SettingsOfTheSteps) {
  using Check = std::function<RunProblem(const SettingsStore&)>;
  // Each check is wrapped to take the settings store, so one table can hold all of them; the
  // format check ignores it.
  const Check conversionType = [](const SettingsStore&) { return CheckConversionType("png"); };
  const Check pngSettings = [](const SettingsStore& s) {
    // An empty SettingName skips the quality check, which the "quality not asked" row relies on
    // with a quality of 0.
    return CheckOutputSettings("png", s, SettingName{});
  };
  const Check withQuality = [](const SettingsStore& s) {
    // The JPG quality setting is named while the extension stays png: the check takes whatever
    // name it is given.
    return CheckOutputSettings("png", s, setting::kJpgQuality);
  };
  const Check resize = [](const SettingsStore& s) { return CheckResize(s); };
  const Check colour = [](const SettingsStore& s) { return CheckColorCorrection(s); };
  // A quiet NaN, to reach the negated range test for gamma.
  const float nan = std::nanf("");

  // Rows whose check has its switch off ("resize off", "colour off") set out-of-range values to
  // show that the switch is tested first. "colour off" also uses a gamma of 0.
  const struct {
    const char* what;
    Check check;
    std::vector<std::pair<SettingName, int64_t>> ints;
    float gamma;
    RunProblem expected;
  } cases[] = {
      {"a written format", conversionType, {}, 1.0f, RunProblem::None},
      {"an allowed depth", pngSettings, {{setting::kPngBpp, 24}}, 1.0f, RunProblem::None},
      {"automatic depth", pngSettings, {{setting::kPngBpp, 0}}, 1.0f, RunProblem::None},
      {"a depth the format lacks",
       pngSettings,
       {{setting::kPngBpp, 16}},
       1.0f,
       RunProblem::InvalidBitDepth},
      {"depth before quality",
       withQuality,
       {{setting::kPngBpp, 16}, {setting::kJpgQuality, 0}},
       1.0f,
       RunProblem::InvalidBitDepth},
      {"quality 0", withQuality, {{setting::kJpgQuality, 0}}, 1.0f, RunProblem::InvalidQuality},
      {"quality 101", withQuality, {{setting::kJpgQuality, 101}}, 1.0f, RunProblem::InvalidQuality},
      {"quality 1", withQuality, {{setting::kJpgQuality, 1}}, 1.0f, RunProblem::None},
      {"quality not asked", pngSettings, {{setting::kJpgQuality, 0}}, 1.0f, RunProblem::None},
      {"resize off", resize, {{setting::kImageWidth, 0}}, 1.0f, RunProblem::None},
      {"resize without width",
       resize,
       {{setting::kDoImageResize, 1}, {setting::kImageWidth, 0}, {setting::kImageHeight, 0}},
       1.0f,
       RunProblem::InvalidWidth},
      {"resize without height",
       resize,
       {{setting::kDoImageResize, 1}, {setting::kImageWidth, 5}, {setting::kImageHeight, 0}},
       1.0f,
       RunProblem::InvalidHeight},
      {"resize",
       resize,
       {{setting::kDoImageResize, 1}, {setting::kImageWidth, 5}, {setting::kImageHeight, 5}},
       1.0f,
       RunProblem::None},
      {"colour off", colour, {{setting::kImageBrightness, 500}}, 0.0f, RunProblem::None},
      {"brightness 101",
       colour,
       {{setting::kDoImageColorCorrection, 1}, {setting::kImageBrightness, 101}},
       1.0f,
       RunProblem::InvalidBrightness},
      {"brightness before contrast",
       colour,
       {{setting::kDoImageColorCorrection, 1},
        {setting::kImageBrightness, -101},
        {setting::kImageContrast, 101}},
       1.0f,
       RunProblem::InvalidBrightness},
      {"contrast -101",
       colour,
       {{setting::kDoImageColorCorrection, 1}, {setting::kImageContrast, -101}},
       1.0f,
       RunProblem::InvalidContrast},
      {"gamma 0", colour, {{setting::kDoImageColorCorrection, 1}}, 0.0f, RunProblem::InvalidGamma},
      {"gamma not a number",
       colour,
       {{setting::kDoImageColorCorrection, 1}},
       nan,
       RunProblem::InvalidGamma},
      {"edges of every range",
       colour,
       {{setting::kDoImageColorCorrection, 1},
        {setting::kImageBrightness, -100},
        {setting::kImageContrast, 100}},
       9.99f,
       RunProblem::None},
  };
  for (const auto& c : cases) {
    // A fresh default store per row, so one row's values never leak into the next.
    SettingsStore settings = testing::DefaultSettings();
    for (const auto& [name, value] : c.ints) settings.SetInt(name, value);
    // Gamma is set on every row, also where the check never reads it.
    settings.SetFloat(setting::kImageGamma, c.gamma);
    EXPECT_EQ(c.check(settings), c.expected) << c.what;
  }
  // The test expects an exact lower-case match: "PNG" is refused, as is an unknown name.
  EXPECT_EQ(CheckConversionType("PNG"), RunProblem::InvalidConversionType);
  EXPECT_EQ(CheckConversionType("gif2"), RunProblem::InvalidConversionType);
}

// The picture mode needs no overlay steps, so they are passed as null, and the font handle must
// come back empty in each row.
TEST(RunChecks, PictureWatermarkNeedsANonEmptyFile) {
  fixture::ScratchFolder scratch;
  std::ofstream(scratch.File("mark.png")) << "x";
  // A zero-byte file exists but counts as no picture, the same as a missing one.
  std::ofstream(scratch.File("empty.png"));
  const struct {
    std::string image;
    RunProblem expected;
  } cases[] = {
      {"", RunProblem::EmptyWatermarkImage},
      {scratch.File("missing.png"), RunProblem::InvalidWatermarkImage},
      {scratch.File("empty.png"), RunProblem::InvalidWatermarkImage},
      {scratch.File("mark.png"), RunProblem::None},
  };
  for (const auto& c : cases) {
    SettingsStore settings = testing::DefaultSettings();
    settings.SetInt(setting::kDoWatermark, 2);
    settings.SetText(setting::kWatermarkImage, c.image);
    WatermarkFontHandle font = NoWatermarkFont();
    EXPECT_EQ(PrepareWatermark(settings, nullptr, font), c.expected) << c.image;
    EXPECT_FALSE(font);
  }
  // A text watermark without the drawing steps has no font to load.
  SettingsStore settings = testing::DefaultSettings();
  // With null steps, the text mode fails before any font is loaded.
  settings.SetInt(setting::kDoWatermark, 1);
  WatermarkFontHandle font = NoWatermarkFont();
  EXPECT_EQ(PrepareWatermark(settings, nullptr, font), RunProblem::InvalidFont);
}

}  // namespace
}  // namespace rondix
