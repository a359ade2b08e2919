/*
 * Checks BaseName, ExpandFilenameMask, ReplaceMaskToken and ExpandWatermarkText against fixed
 * inputs. A clock fixed at one instant makes date tokens predictable, and a ticking clock shows
 * how often they read it. Masks and texts pass through a SettingsStore before expansion, as a run
 * would read them.
 */
#include "run/filename_mask.h"

#include <gtest/gtest.h>

#include <ctime>

#include "core/settings.h"

namespace rondix {
namespace {

// 5 March 2024, 14:07:09 local time.
int64_t FixedLocalSeconds() {
  // timegm reads these fields as UTC, matching LocalParts, which turns the seconds back into the
  // same fields with gmtime_r; tm_mon 2 is March.
  std::tm parts{};
  parts.tm_year = 2024 - 1900;
  parts.tm_mon = 2;
  parts.tm_mday = 5;
  parts.tm_hour = 14;
  parts.tm_min = 7;
  parts.tm_sec = 9;
  return static_cast<int64_t>(timegm(&parts));
}

const LocalClock kFixedClock = [] { return FixedLocalSeconds(); };

struct MaskFixture : ::testing::Test {
  MaskFixture() {
    // Each test starts from reset settings and a file whose counter and random value the cases
    // then overwrite.
    ResetSettings(settings, false);
    file.inputPath = "/in/Sunset.tga";
    file.counter = 1;
    file.randomValue = 42;
  }
  SettingsStore settings;
  FileFacts file;
  const std::string extension = "png";
};

TEST(BaseNameTest, DropsFolderAndLastExtension) {
  struct Case {
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"/in/photo.final.tga", "photo.final"},
      {"/in/archive.tar.tga", "archive.tar"},
      {"/a/b.c/README", "README"},
      {"noext", "noext"},
      {"/in/.tga", ""},
      {"/in/", ""},
      {"", ""},
      {"name.", "name"},
  };
  for (const Case& c : cases) EXPECT_EQ(BaseName(c.path), c.expected) << c.path;
}

TEST_F(MaskFixture, ExpandsMasks) {
  struct Case {
    const char* mask;
    const char* input;
    int32_t counter;
    int32_t random;
    const char* expected;
  };
  // Cases vary the mask, input name, counter and random value; width 800, height 600 and depth 24
  // are set once below.
  const Case cases[] = {
      {"", "/in/Sunset.tga", 1, 42, "Sunset.png"},
      {"%filename%.%ext%", "/in/Beach.TGA", 1, 42, "Beach.png"},
      {"%FILENAME[U]%_%yyyy%.%EXT%", "/in/Sunset.tga", 1, 42, "SUNSET_2024.png"},
      {"%filename[t]%.%ext[t]%", "/in/sUNSET.tga", 1, 42, "Sunset.Png"},
      {"%filename[l]%.%ext[u]%", "/in/SunSet.tga", 1, 42, "sunset.PNG"},
      {"%filename%-%n%.%ext%", "/in/Sunset.tga", 1, 42, "Sunset-00001.png"},
      {"%filename%-%n%.%ext%", "/in/Sunset.tga", 2, 42, "Sunset-00002.png"},
      {"%rnd%.%ext%", "/in/Sunset.tga", 1, 42, "00042.png"},
      {"%rnd%", "/in/Sunset.tga", 1, 99999, "99999"},
      {"%n%", "/in/Sunset.tga", 1234567, 42, "12345"},
      {"IMG_%n%.%ext%", "/in/Sunset.tga", 7, 42, "img_00007.png"},
      {"Copy of %filename%.%ext%", "/in/Sunset.tga", 1, 42, "copy of Sunset.png"},
      {"%filename%", "/in/Sunset.tga", 1, 42, "Sunset"},
      {"%yyyy%-%mm%-%dd% %hh%.%ii%.%ss%", "/in/Sunset.tga", 1, 42, "2024-03-05 14.07.09"},
      {"%width%x%height%_%bpp%.%ext%", "/in/Sunset.tga", 1, 42, "800x600_24.png"},
      {"%unknown%_%filename%", "/in/Sunset.tga", 1, 42, "%unknown%_Sunset"},
      {"sub/%filename%.%ext%", "/in/Sunset.tga", 1, 42, "sub/Sunset.png"},
      // A value that brings in a later token gets it replaced; its own token is not
      // searched again, so a name holding "%filename%" cannot loop.
      {"%filename%.%ext%", "/in/a%n%.tga", 3, 42, "a00003.png"},
      {"%filename%.%ext%", "/in/%filename%.tga", 3, 42, "%filename%.png"},
      // Later tokens are found by exact match in the lower-cased text.
      {"%filename%.%ext%", "/in/a%N%.tga", 3, 42, "a%N%.png"},
      {"%filename%_%n%", "/in/a%N%.tga", 3, 42, "a00003_00003"},
      // Case changes reach letters beyond ASCII; bytes that are not UTF-8 stay as they are.
      {"%filename[u]%.%ext%", "/in/Été.tga", 1, 42, "ÉTÉ.png"},
      {"%filename[l]%_%filename[t]%", "/in/ÉCOLE.tga", 1, 42, "école_École"},
      {"Übersicht_%n%.%ext%", "/in/Sunset.tga", 1, 42, "übersicht_00001.png"},
      {"%filename[u]%",
       "/in/a\xff\xc3"
       "b.tga",
       1, 42,
       "A\xff\xc3"
       "B"},
  };
  // These are shared by every case, so "%width%x%height%_%bpp%" gives "800x600_24".
  file.targetBitsPerPixel = 24;
  file.finalWidth = 800;
  file.finalHeight = 600;
  for (const Case& c : cases) {
    settings.SetText(setting::kFilenameMask, c.mask);
    file.inputPath = c.input;
    file.counter = c.counter;
    file.randomValue = c.random;
    EXPECT_EQ(
        ExpandFilenameMask(settings.Text(setting::kFilenameMask), file, extension, kFixedClock),
        c.expected)
        << c.mask << " / " << c.input;
  }
}

TEST_F(MaskFixture, DateTokensReadTheClockPerToken) {
  int64_t seconds = FixedLocalSeconds();
  // Each read returns the current value and then advances it by one second.
  const LocalClock ticking = [&seconds] { return seconds++; };
  settings.SetText(setting::kFilenameMask, "%ss%-%ss%-%ss%");
  // All three "%ss%" are replaced in one ReplaceMaskToken call with one clock read, so each shows
  // 09.
  EXPECT_EQ(ExpandFilenameMask(settings.Text(setting::kFilenameMask), file, extension, ticking),
            "09-09-09");
  settings.SetText(setting::kFilenameMask, "%ii%-%ss%");
  // The clock now stands one second on: "%ii%" reads 14:07:10 and "%ss%" takes the next read,
  // 14:07:11.
  EXPECT_EQ(ExpandFilenameMask(settings.Text(setting::kFilenameMask), file, extension, ticking),
            "07-11");
}

TEST_F(MaskFixture, ReplaceMaskTokenIgnoresCaseAndUnknownTokens) {
  file.counter = 5;
  // The token argument is matched ignoring case, so "%n%" and "%N%" both replace both spellings;
  // "%nope%" is not in the table and changes nothing.
  EXPECT_EQ(ReplaceMaskToken("X%N%y%n%", "%n%", file, extension, kFixedClock), "X00005y00005");
  EXPECT_EQ(ReplaceMaskToken("X%N%y%n%", "%N%", file, extension, kFixedClock), "X00005y00005");
  EXPECT_EQ(ReplaceMaskToken("X%N%", "%nope%", file, extension, kFixedClock), "X%N%");
  EXPECT_EQ(ReplaceMaskToken("no tokens", "%n%", file, extension, kFixedClock), "no tokens");
  // The extension "png" comes back with only its first letter upper-cased.
  EXPECT_EQ(ReplaceMaskToken("%EXT[T]%", "%ext[t]%", file, extension, kFixedClock), "Png");
}

TEST_F(MaskFixture, ExpandsWatermarkText) {
  struct Case {
    const char* text;
    const char* input;
    const char* expected;
  };
  // "100% Sunset" has one "%" and "50%% OFF" holds no token, so both come back unchanged;
  // "%FILENAME%" and "%N%" are found despite their case.
  const Case cases[] = {
      {"Shot %filename% on %dd%.%mm%.%yyyy%", "/in/Sunset.tga", "Shot Sunset on 05.03.2024"},
      {"100% Sunset", "/in/Sunset.tga", "100% Sunset"},
      {"50%% OFF", "/in/Sunset.tga", "50%% OFF"},
      {"By %FILENAME% #%N%", "/in/Sunset.tga", "By Sunset #00003"},
      {"Size %width%x%height% at %bpp%", "/in/Sunset.tga", "Size 320x200 at 32"},
      // Only tokens of the text as written are replaced, not those a value brought in.
      {"%filename% %dd%", "/in/a%n%.tga", "a%n% 05"},
  };
  // Counter 3 gives "#00003", and the size fields give "320x200 at 32".
  file.counter = 3;
  file.finalWidth = 320;
  file.finalHeight = 200;
  file.targetBitsPerPixel = 32;
  for (const Case& c : cases) {
    settings.SetText(setting::kWatermarkText, c.text);
    file.inputPath = c.input;
    EXPECT_EQ(
        ExpandWatermarkText(settings.Text(setting::kWatermarkText), file, extension, kFixedClock),
        c.expected)
        << c.text;
  }
}

}  // namespace
}  // namespace rondix
