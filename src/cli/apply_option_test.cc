/*
 * Tests ApplyOption through Apply, a copy of the front end's option loop that starts from a
 * command-line reset of the settings and stops at the first error. Each case checks the settings,
 * project state and front-end flags left behind. The cases cover the option table's consistency,
 * value parsing by kind, the step switches an option also turns on, quoted values joined across
 * parameters, missing values and where the loop stops, the order of inputs, and "--jobs" limits.
 */
#include "cli/apply_option.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/settings_table.h"
#include "run/output_encoding.h"

namespace rondix {
namespace {

// Everything one Apply call writes to, so each case starts from its own fresh state.
struct Applied {
  SettingsStore settings;
  ProjectState project;
  FrontEndFlags flags;
  std::string error;
  // Stays -1 when every option succeeds; otherwise it is the failing result's nextIndex, which
  // counts a short option's value position, so {"-i"} gives 2 and {"--input"} gives 1.
  int stoppedAt = -1;  // index after the failing option
};

// The option loop of the front end, over a fresh command-line reset.
Applied Apply(const std::vector<std::string>& params) {
  Applied a;
  ResetSettings(a.settings, true);
  // The context holds references into `a`, so the loop writes straight into the object that is
  // returned.
  OptionContext ctx{params, a.settings, a.project, a.flags};
  // The index moves only by nextIndex, so an option that takes the next parameter, as "-i a.tga"
  // does, skips it. The loop also ends as soon as an error is set.
  for (int index = 0; index < static_cast<int>(params.size()) && a.error.empty();) {
    OptionResult r = ApplyOption(ctx, OptionName(params, index), index);
    index = r.nextIndex;
    a.error = r.error;
    // For {"--jpg-quality=1", "--gamma", "--width=5"} the loop stops with 2, and "--width=5" is
    // never applied.
    if (!a.error.empty()) a.stoppedAt = index;
  }
  return a;
}

// Option names must be unique, every option that targets a setting must name one, and every
// keyword option must carry a vocabulary.
TEST(ApplyOptionTest, EveryTableEntryNamesARealSetting) {
  std::set<std::string_view> names;
  for (const OptionDef& def : OptionTable()) {
    EXPECT_TRUE(names.insert(def.name).second) << "duplicate " << def.name;
    if (def.target == OptionTarget::Setting) {
      EXPECT_FALSE(def.setting.empty()) << def.name;
    }
    if (def.kind == ValueKind::Keyword) {
      EXPECT_TRUE(def.vocabulary.has_value()) << def.name;
    }
  }
}

// Each bit-depth key gives its option from the text before its first space, as "--<word>-BPP". A
// leading "$" marks a hex value, so "$18" stores 24.
TEST(ApplyOptionTest, OneBitDepthOptionPerFormat) {
  for (const BitDepthKeyRow& row : BitDepthKeys()) {
    const std::string_view key = row.setting.key();
    // With no space in the key, find returns npos and substr keeps the whole key.
    std::string option = "--" + std::string(key.substr(0, key.find(' '))) + "-BPP";
    const OptionDef* def = FindOption(option);
    ASSERT_NE(def, nullptr) << option;
    EXPECT_EQ(def->kind, ValueKind::Integer);
    EXPECT_EQ(def->setting, row.setting);
    Applied a = Apply({option + "=$18"});
    EXPECT_EQ(a.settings.Int(row.setting), 24) << option;
  }
  EXPECT_EQ(BitDepthKeys().size(), 23u);
}

// Integers take "$" hex and "%" binary prefixes, and "abc" stores 0. Keywords match in any case
// after trimming, and unknown words store 0. A flag stores 1 whatever follows "=", except
// --no-subfolders, which stores 0.
TEST(ApplyOptionTest, ValuesByKind) {
  struct Case {
    std::vector<std::string> params;
    SettingName setting;
    int32_t value;
  } cases[] = {
      // integers
      {{"--jpg-quality=95"}, setting::kJpgQuality, 95},
      {{"--JPG-QUALITY=80"}, setting::kJpgQuality, 80},
      {{"--jpg-quality=abc"}, setting::kJpgQuality, 0},
      {{"--png-bpp=$18"}, setting::kPngBpp, 24},
      {{"--raw-width=%1010"}, setting::kRawImageWidth, 10},
      {{"--brightness=-50"}, setting::kImageBrightness, -50},
      {{"--file-timestamp-custom=1700000000"}, setting::kCustomTimestamp, 1700000000},
      {{"--rotation=90"}, setting::kImageRotation, 90},
      {{"--wm-image-rotation=45"}, setting::kWatermarkImageRotation, 45},
      {{"--fr-solid-opacity=7"}, setting::kSolidOpacity, 7},
      // keywords, any case, trimmed; unknown words give 0
      {{"--resize-algorithm=lanczos"}, setting::kImageResizeAlgorithm, 5},
      {{"--resize-algorithm=sharp"}, setting::kImageResizeAlgorithm, 0},
      {{"--png-compression= zlib9 "}, setting::kPngCompression, 3},
      {{"--tiff-compression=LZW"}, setting::kTiffCompression, 6},
      {{"--wm-text-position=center"}, setting::kTextPosition, 0},
      {{"--wm-font-effect=strikethrought"}, setting::kFontEffect, 2},
      {{"--file-timestamp=custom"}, setting::kFileTimestamp, 2},
      {{"--raw-load-as=48HS"}, setting::kRawLoadAs, 4},
      // flags, with "=..." ignored; only --no-subfolders turns a setting off
      {{"--flip-horizontal=0"}, setting::kDoImageFlipHorizontal, 1},
      {{"--png-interlaced"}, setting::kPngInterlaced, 1},
      {{"--keep-aspect-ratio"}, setting::kKeepAspectRatio, 1},
      {{"--no-subfolders"}, setting::kKeepSubfolders, 0},
      {{"--wm-image-greyscale"}, setting::kWatermarkImageGreyscale, 1},
  };
  // Each case runs its own Apply, so no setting carries over from one case to the next.
  for (const Case& c : cases) {
    Applied a = Apply(c.params);
    EXPECT_EQ(a.error, "") << c.params[0];
    EXPECT_EQ(a.settings.Int(c.setting), c.value) << c.params[0];
  }
}

// A value option also turns on the switch of its step. The watermark switch becomes 1 for a text
// watermark and 2 for an image watermark.
TEST(ApplyOptionTest, AlsoSets) {
  struct Case {
    std::string option;
    SettingName setting;
    int32_t value;
  } cases[] = {
      {"--rotation=10", setting::kDoImageRotation, 1},
      {"--width=10", setting::kDoImageResize, 1},
      {"--height=10", setting::kDoImageResize, 1},
      {"--brightness=1", setting::kDoImageColorCorrection, 1},
      {"--contrast=1", setting::kDoImageColorCorrection, 1},
      {"--gamma=2.2", setting::kDoImageColorCorrection, 1},
      {"--invert", setting::kDoImageColorCorrection, 1},
      {"--invert", setting::kImageInvert, 1},
      {"--threshold=128", setting::kDoImageThreshold, 1},
      {"--dither=bayer8", setting::kDoImageDither, 1},
      {"--dither=bayer8", setting::kImageDitherAlgorithm, 2},
      {"--fr-solid-left=3", setting::kDoFrame, 1},
      {"--fr-solid-bottom=3", setting::kDoFrame, 1},
      {"--wm-text=hello", setting::kDoWatermark, 1},
      {"--wm-image=a.png", setting::kDoWatermark, 2},
  };
  for (const Case& c : cases) {
    Applied a = Apply({c.option});
    EXPECT_EQ(a.settings.Int(c.setting), c.value) << c.option;
  }
  // Options without an "also" leave the switches alone.
  Applied plain = Apply({"--fr-solid-left-color=FF0000", "--rotation-type=advanced"});
  EXPECT_EQ(plain.settings.Int(setting::kDoFrame), 0);
  EXPECT_EQ(plain.settings.Int(setting::kDoImageRotation), 0);
  EXPECT_EQ(plain.settings.Text(setting::kSolidLeftColor), "FF0000");
}

TEST(ApplyOptionTest, DecimalGamma) {
  // A decimal value is parsed: "NaN" is kept as NaN, and text that is not a number stores 0.
  EXPECT_FLOAT_EQ(Apply({"--gamma=2.2"}).settings.Float(setting::kImageGamma), 2.2f);
  EXPECT_TRUE(std::isnan(Apply({"--gamma=NaN"}).settings.Float(setting::kImageGamma)));
  EXPECT_EQ(Apply({"--gamma=x"}).settings.Float(setting::kImageGamma), 0.0f);
}

TEST(ApplyOptionTest, LaterOptionsWin) {
  // The watermark kind follows whichever of --wm-text and --wm-image comes last.
  EXPECT_EQ(Apply({"--wm-text=a", "--wm-image=b"}).settings.Int(setting::kDoWatermark), 2);
  EXPECT_EQ(Apply({"--wm-image=b", "--wm-text=a"}).settings.Int(setting::kDoWatermark), 1);
  EXPECT_EQ(Apply({"--width=5", "--width=7"}).settings.Int(setting::kImageWidth), 7);
}

// The paths named after "-i", in order.
std::vector<std::string> Named(const ProjectState& project) {
  std::vector<std::string> paths;
  for (const CommandLineInput& input : project.commandLineInputs) {
    if (input.named) paths.push_back(input.path);
  }
  return paths;
}
std::string FirstNamed(const ProjectState& project) {
  const std::vector<std::string> paths = Named(project);
  // Gives an empty string when nothing was named, which the quoting cases expect when they set
  // only text.
  return paths.empty() ? std::string() : paths.front();
}

TEST(ApplyOptionTest, ProjectAndRunOptions) {
  Applied a = Apply({"-i", "a.tga", "-o", "out", "-c", "\"png\"", "-d", "-q", "-p"});
  EXPECT_EQ(a.error, "");
  EXPECT_EQ(FirstNamed(a.project), "a.tga");
  EXPECT_EQ(a.project.consoleRun, 1);
  EXPECT_EQ(a.project.currentOutputFolder, "out");
  EXPECT_EQ(a.project.outputExtension, "png");
  EXPECT_EQ(a.project.modeMarker, "DEBUG");
  EXPECT_TRUE(a.flags.quiet);
  EXPECT_TRUE(a.flags.pause);

  Applied b = Apply({"--input=b.tga", "--output=/x", "--conversion=PNG", "--DEBUG", "--quiet"});
  EXPECT_EQ(FirstNamed(b.project), "b.tga");
  EXPECT_EQ(b.project.currentOutputFolder, "/x");
  EXPECT_EQ(b.project.outputExtension, "PNG");  // case kept; the run rejects it
  EXPECT_EQ(b.project.modeMarker, "DEBUG");
  EXPECT_TRUE(b.flags.quiet);
  EXPECT_FALSE(b.flags.pause);
}

// A value that opens with a quote is joined, with single spaces, to the following parameters up to
// one that closes the quote. An unclosed quote takes every remaining parameter.
TEST(ApplyOptionTest, QuotedValues) {
  struct Case {
    std::vector<std::string> params;
    std::string input;
    std::string text;
  } cases[] = {
      {{"-i", "\"my pic.tga\""}, "my pic.tga", ""},
      {{"-i", "\"my", "pic.tga\""}, "my pic.tga", ""},
      {{"--input=\"my", "big", "pic.tga\""}, "my big pic.tga", ""},
      {{"--wm-text=\"a b\""}, "", "a b"},
      {{"--wm-text=\"a", "b\"", "-i", "x.tga"}, "x.tga", "a b"},
      {{"--wm-text=\"unbalanced", "rest"}, "", "unbalanced rest"},
  };
  for (const Case& c : cases) {
    Applied a = Apply(c.params);
    EXPECT_EQ(a.error, "") << c.params[0];
    EXPECT_EQ(FirstNamed(a.project), c.input) << c.params[0];
    if (!c.text.empty()) {
      EXPECT_EQ(a.settings.Text(setting::kWatermarkText), c.text) << c.params[0];
    }
  }
  // The conversion value is only stripped, never joined with the next parameter.
  Applied c = Apply({"-c", "\"png", "-q"});
  EXPECT_EQ(c.project.outputExtension, "png");
  EXPECT_TRUE(c.flags.quiet);
}

// A value that is empty or starts with a dash fails. Short forms stop at 2 because the value's
// position is counted; long forms stop at 1.
TEST(ApplyOptionTest, MissingValues) {
  struct Case {
    std::vector<std::string> params;
    int stoppedAt;
  } cases[] = {
      {{"-i"}, 2},         {{"-i", "-q"}, 2},
      {{"-i", "-p"}, 2},  // -p is the value that failed, never seen as an option
      {{"--input"}, 1},    {{"--input="}, 1},
      {{"--input=-x"}, 1}, {{"-o", "-d"}, 2},
      {{"-c"}, 2},         {{"--brightness=--50"}, 1},
      {{"--width="}, 1},   {{"--wm-text"}, 1},
      {{"--profile="}, 1}, {{"--jpg-quality=1", "--gamma", "--width=5"}, 2},
  };
  for (const Case& c : cases) {
    Applied a = Apply(c.params);
    EXPECT_EQ(a.error, "Incorrect number of parameters") << c.params[0];
    EXPECT_EQ(a.stoppedAt, c.stoppedAt) << c.params[0];
    EXPECT_FALSE(a.flags.pause) << c.params[0];
  }
  // The loop stopped: nothing after the failing option is applied.
  Applied later = Apply({"--width=5", "--gamma", "--height=9"});
  EXPECT_EQ(later.settings.Int(setting::kImageWidth), 5);
  EXPECT_EQ(later.settings.Int(setting::kImageHeight), 0);
}

// "-i" marks a console run before its value is checked; "-o" alone does not mark one.
TEST(ApplyOptionTest, InputMarksConsoleRunEvenWhenItsValueFails) {
  Applied a = Apply({"-i"});
  EXPECT_EQ(a.project.consoleRun, 1);
  EXPECT_EQ(Apply({"-o", "x"}).project.consoleRun, 0);
}

TEST(ApplyOptionTest, UnknownNamesAndFirstParameterCommandsAreIgnored) {
  // Unknown names, the bare word and the one-letter commands pass without error, so the loop
  // reaches --width=4.
  Applied a = Apply({"--foo=1", "bare", "-x", "-v", "-h", "-U", "-T", "--width=4"});
  EXPECT_EQ(a.error, "");
  EXPECT_EQ(a.settings.Int(setting::kImageWidth), 4);
  EXPECT_EQ(FindOption(""), nullptr);
}

// A profile that cannot be read stops the loop, so --height=4 is never applied.
TEST(ApplyOptionTest, MissingProfile) {
  Applied a = Apply({"--width=3", "--profile=/nonexistent/p.ini", "--height=4"});
  EXPECT_EQ(a.error, "Invalid profile file");
  EXPECT_EQ(a.settings.Int(setting::kImageHeight), 0);
  // The quoted empty name is not empty before stripping, so it fails as a profile rather than as a
  // missing value.
  EXPECT_EQ(Apply({"--profile=\"\""}).error, "Invalid profile file");
}

}  // namespace
}  // namespace rondix

namespace rondix {
namespace {

// Named and plain inputs share one list in command-line order. "out" is taken as the value of "-o"
// and is not an input.
TEST(ApplyOptionTest, SeveralInputsAndPlainWordsInCommandLineOrder) {
  Applied a = Apply({"x.tga", "-i", "a.tga", "-q", "b.tga", "--input=c", "-o", "out", "d e"});
  EXPECT_EQ(a.error, "");
  std::vector<std::pair<std::string, bool>> inputs;
  for (const CommandLineInput& input : a.project.commandLineInputs) {
    inputs.emplace_back(input.path, input.named);
  }
  // "out" is the value of "-o", not a word; "x.tga" before "-i" is a word as well.
  EXPECT_EQ(inputs,
            (std::vector<std::pair<std::string, bool>>{
                {"x.tga", false}, {"a.tga", true}, {"b.tga", false}, {"c", true}, {"d e", false}}));
}

TEST(ApplyOptionTest, Jobs) {
  // Without --jobs the count stays 0. The option name matches in any case.
  EXPECT_EQ(Apply({"-i", "a.tga"}).flags.jobs, 0);
  EXPECT_EQ(Apply({"-i", "a.tga", "--jobs=3"}).flags.jobs, 3);
  EXPECT_EQ(Apply({"--JOBS=1", "-i", "a.tga"}).flags.jobs, 1);
  // Only decimal values from 1 to kMaxJobs (1024) are accepted, so zero, negatives, trailing
  // letters and 99999 are rejected.
  for (const char* bad : {"--jobs=0", "--jobs=-2", "--jobs=x", "--jobs=2x", "--jobs=99999"}) {
    EXPECT_EQ(Apply({"-i", "a.tga", bad}).error, "Invalid jobs value") << bad;
  }
}

}  // namespace
}  // namespace rondix
