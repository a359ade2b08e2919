// The checks of a console run: each failure prints its one line and converts nothing.
#include <filesystem>

#include "console/console_fixture.h"

namespace rondix::console_test {
namespace {

using ChecksTest = ConsoleTest;

// Each case runs twice, once as given and once with -q appended, so one table covers both the full
// output and the quiet output of every failing check.
TEST_F(ChecksTest, EachFailedCheckPrintsItsLine) {
  WritePicture("a.tga");
  WriteText("noext", "data");
  // An input with the right extension but no content must still be refused, just like one with no
  // extension or one that does not exist.
  WriteText("empty.tga", "");
  WriteText("empty.png", "");
  // A folder whose name ends in .tga exists and has the right extension, so only a check on what
  // the path is can refuse it.
  std::filesystem::create_directories(File("dir.tga"));
  // Pairs an argument list with the single error line it must produce.
  struct Case {
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {{"-i", "noext"}, "Error: Invalid input file"},
      {{"-i", "missing.tga"}, "Error: Invalid input file"},
      {{"-i", "dir.tga"}, "Error: Invalid input file"},
      {{"-i", "empty.tga"}, "Error: Invalid input file"},
      {{"-i", "a.tga", "-o", "../elsewhere"}, "Error: Incorrect output folder"},
      {{"-i", "a.tga", "-o", "/nonexistent/folder"}, "Error: Invalid output folder"},
      {{"-i", "a.tga", "-o", File("a.tga")}, "Error: Invalid output folder"},
      {{"-i", "a.tga", "-c", "PNG"}, "Error: Invalid conversion type"},
      {{"-i", "a.tga", "-c", "jpg"}, "Error: Invalid conversion type"},
      {{"-i", "a.tga", "--conversion=bmp"}, "Error: Invalid conversion type"},
      {{"-i", "a.tga", "--png-bpp=16"}, "Error: Invalid png-bpp value"},
      {{"-i", "a.tga", "--png-bpp=$10"}, "Error: Invalid png-bpp value"},
      {{"-i", "a.tga", "--width=10"}, "Error: Invalid height value"},
      {{"-i", "a.tga", "--width=10", "--keep-aspect-ratio"}, "Error: Invalid height value"},
      {{"-i", "a.tga", "--height=10"}, "Error: Invalid width value"},
      {{"-i", "a.tga", "--brightness=101"}, "Error: Invalid brightness value"},
      {{"-i", "a.tga", "--brightness=-101"}, "Error: Invalid brightness value"},
      {{"-i", "a.tga", "--contrast=-101"}, "Error: Invalid contrast value"},
      {{"-i", "a.tga", "--gamma=0.001"}, "Error: Invalid gamma value"},
      {{"-i", "a.tga", "--gamma=10"}, "Error: Invalid gamma value"},
      {{"-i", "a.tga", "--gamma=+Infinity"}, "Error: Invalid gamma value"},
      {{"-i", "a.tga", "--gamma=NaN"}, "Error: Invalid gamma value"},
      {{"-i", "a.tga", "--gamma=abc"}, "Error: Invalid gamma value"},
      {{"-i", "a.tga", "--wm-text=hi", "--wm-font=No Such Family Qq"},
       "Error: Invalid watermark font"},
      {{"-i", "a.tga", "--wm-image=missing.png"}, "Error: Invalid watermark image"},
      {{"-i", "a.tga", "--wm-image=empty.png"}, "Error: Invalid watermark image"},
      // The first failing check wins.
      {{"-i", "a.tga", "--png-bpp=16", "--brightness=200"}, "Error: Invalid png-bpp value"},
  };
  // Because the cases share one scratch folder and one a.tga, no case may leave output that a
  // later case would see.
  for (const Case& c : cases) {
    ProgramResult r = Run(c.args);
    // The expected line and the last argument are streamed into the message, so a failure names
    // its case.
    EXPECT_EQ(r.status, 1) << c.line << " " << c.args.back();
    EXPECT_EQ(r.Lines(), WithBanner({"Preparing...", c.line})) << c.args.back();
    // a.png is where a successful run of a.tga writes its output, as the limits test below shows,
    // so its absence proves the failing check stopped the run before any conversion.
    EXPECT_FALSE(Exists(File("a.png"))) << c.args.back();
    // Quiet or not, the error line is printed.
    std::vector<std::string> quiet = c.args;
    // The -q goes after the failing arguments, so the run still reaches the same check before
    // quiet mode could matter.
    quiet.push_back("-q");
    // In quiet mode the banner and "Preparing..." disappear, but the error line stays and is the
    // only output.
    EXPECT_EQ(Run(quiet).Lines(), std::vector<std::string>{c.line}) << c.args.back();
  }
}

// Each value sits exactly on an accepted limit, or is an accepted choice, so it must convert with
// status 0 and print nothing under -q.
TEST_F(ChecksTest, ValuesAtTheLimitsPass) {
  WritePicture("a.tga");
  for (const auto& extra : std::vector<std::vector<std::string>>{
           {"--png-bpp=24"},
           {"--png-bpp=0"},
           {"--gamma=9.99"},
           {"--gamma=0.01"},
           {"--brightness=-100", "--contrast=100"},
           {"--jpg-quality=0", "--webp-quality=500"},  // formats not written are not checked
           {"-c", "png"},
           {"--width=3", "--height=2"},
           // Every family the program offers, drawn with its stand-in where not installed.
           {"--wm-text=hi", "--wm-font=Arial"},
           {"--wm-text=hi", "--wm-font=Tahoma"},
           {"--wm-text=hi", "--wm-font=Verdana", "--wm-font-style=bolditalic"}}) {
    // The earlier case's output is deleted first, so each case must write a.png anew for the check
    // below to mean anything.
    std::filesystem::remove(File("a.png"));
    std::vector<std::string> args = {"-q", "-i", "a.tga"};
    args.insert(args.end(), extra.begin(), extra.end());
    ProgramResult r = Run(args);
    // The first extra argument labels a failing case.
    EXPECT_EQ(r.status, 0) << extra[0];
    EXPECT_EQ(r.out, "") << extra[0];
    EXPECT_TRUE(Exists(File("a.png"))) << extra[0];
  }
}

}  // namespace
}  // namespace rondix::console_test
