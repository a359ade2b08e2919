// Console conversions: printed lines, exit status, where the file goes and its pixels.
#include <sys/stat.h>

#include <filesystem>

#include "console/console_fixture.h"

namespace rondix::console_test {
namespace {

// The lines a non-quiet run prints after the banner when it imports and converts exactly one file;
// tests that expect a one-file success compare against this list with the banner put in front.
const std::vector<std::string> kSuccess = {
    "Preparing...",  "Importing...",        "Import complete, new files added: 1",
    "Converting...", "Conversion complete", "Files converted: 1 of 1"};

using ConversionTest = ConsoleTest;

TEST_F(ConversionTest, ConvertsBesideTheSourceWithTheSamePixels) {
  WritePicture("a.tga");
  ProgramResult r = Run({"-i", "a.tga"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.Lines(), WithBanner(kSuccess));
  EXPECT_EQ(r.err, "");

  // The sizes are checked with ASSERT so that the pixel comparison only runs on a decoded image of
  // the expected 3 x 2 shape.
  fixture::RgbaImage png = fixture::ReadRgba(File("a.png"));
  ASSERT_EQ(png.width, 3u);
  ASSERT_EQ(png.height, 2u);
  EXPECT_EQ(png.pixels, Picture().pixels);
}

// Each case's output is a path relative to the scratch folder, so the same check works whether the
// source or the output folder was given as a relative or an absolute path.
TEST_F(ConversionTest, OutputFolders) {
  std::filesystem::create_directories(File("sub"));
  std::filesystem::create_directories(File("dest"));
  WritePicture("sub/b.tga");
  struct Case {
    std::vector<std::string> args;
    std::string output;
  } cases[] = {
      {{"-i", "sub/b.tga"}, "sub/b.png"},        // relative source: its folder
      {{"-i", File("sub/b.tga")}, "sub/b.png"},  // absolute source
      {{"-i", "sub/b.tga", "-o", File("dest")}, "dest/b.png"},
      {{"--input=sub/b.tga", "--output=" + File("dest") + "/"}, "dest/b.png"},
  };
  for (const Case& c : cases) {
    // Removing the expected output first makes each case prove that its own run wrote the file,
    // not an earlier case.
    std::filesystem::remove(File(c.output));
    ProgramResult r = Run(c.args);
    // c.args[1] is the input path in the "-i" cases and the output option in the "--output=" case,
    // which is enough to tell which case failed.
    EXPECT_EQ(r.status, 0) << c.args[1];
    EXPECT_TRUE(Exists(File(c.output))) << c.args[1];
  }
}

// A copy of the program runs from bin/ with the scratch folder as its working folder, so "out"
// inside bin/ receiving nothing shows that a relative -o is resolved against the working folder,
// not the program's own folder.
TEST_F(ConversionTest, RelativeOutputFolderIsInsideTheWorkingFolder) {
  // A copy of the program in a folder of its own, with "out" beside it: that one stays empty.
  std::filesystem::create_directories(File("bin/out"));
  std::filesystem::create_directories(File("out"));
  // The copy gets owner read, write and execute rights so that it can be started as bin/rondix.
  std::filesystem::copy_file(RONDIX_EXE, File("bin/rondix"));
  std::filesystem::permissions(File("bin/rondix"), std::filesystem::perms::owner_all);
  WritePicture("a.tga");
  // The "[OK] Saving As: " line is expected to hold the canonical form of the scratch folder.
  const std::string cwd = std::filesystem::canonical(scratch_.path()).string();
  // With each of the four spellings, a leading "./" and a trailing "/" are expected to give the
  // same saved path, cwd + "/out/a.png".
  for (const char* folder : {"out", "./out", "out/", "./out/"}) {
    std::filesystem::remove(File("out/a.png"));
    Program program({"-d", "-q", "-i", "a.tga", "-o", folder}, scratch_.path(), xdg_, false,
                    File("bin/rondix"));
    const ProgramResult& r = program.Finish();
    EXPECT_EQ(r.status, 0) << folder;
    EXPECT_NE(r.out.find("[OK] Saving As: " + cwd + "/out/a.png\n"), std::string::npos) << r.out;
    EXPECT_TRUE(Exists(File("out/a.png"))) << folder;
  }
  EXPECT_FALSE(Exists(File("bin/out/a.png")));

  // No other normalisation: "." stays in the path.
  ProgramResult dot = Run({"-d", "-q", "-i", "a.tga", "-o", "."});
  EXPECT_EQ(dot.status, 0);
  EXPECT_NE(dot.out.find("[OK] Saving As: " + cwd + "/./a.png\n"), std::string::npos) << dot.out;

  // A folder that leads out of the working folder is rejected as "Incorrect", while one that does
  // not exist is rejected as "Invalid"; -q leaves the error as the only line.
  ProgramResult up = Run({"-q", "-i", "a.tga", "-o", "../x"});
  EXPECT_EQ(up.Lines(), std::vector<std::string>{"Error: Incorrect output folder"});
  ProgramResult missing = Run({"-q", "-i", "a.tga", "-o", "elsewhere"});
  EXPECT_EQ(missing.Lines(), std::vector<std::string>{"Error: Invalid output folder"});
}

// Each argument form must come together as the single name "my pic.tga", so "my pic.png" has to
// appear every time.
TEST_F(ConversionTest, QuotedPathsWithBlanks) {
  WritePicture("my pic.tga");
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"-i", "my pic.tga"},         // split by the shell already
           {"-i", "\"my pic.tga\""},     // quotes that reached the program
           {"-i", "\"my", "pic.tga\""},  // quoted text over two parameters
           {"--input=\"my", "pic.tga\""}}) {
    std::filesystem::remove(File("my pic.png"));
    ProgramResult r = Run(args);
    EXPECT_EQ(r.status, 0) << args[1];
    EXPECT_TRUE(Exists(File("my pic.png"))) << args[1];
  }
  // A quoted mask over two parameters names the output.
  WritePicture("a.tga");
  // For a.tga, %filename% becomes "a" and %ext% becomes "png", so the joined mask "copy of
  // %filename%.%ext%" gives "copy of a.png".
  ProgramResult r = Run({"-i", "a.tga", "--filename-mask=\"copy of", "%filename%.%ext%\""});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(Exists(File("copy of a.png")));
}

// The unknown options, the bare word and -h and -U add no lines: the output is exactly the plain
// one-file success.
TEST_F(ConversionTest, UnknownOptionsAndWordsAreIgnored) {
  WritePicture("a.tga");
  ProgramResult r = Run({"--foo=1", "bare", "-x", "-i", "a.tga", "-h", "-U"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.Lines(), WithBanner(kSuccess));
}

// Quiet drops the banner and the progress lines, but errors, the stop lines and the pause prompt
// still print.
TEST_F(ConversionTest, QuietAndPause) {
  WritePicture("a.tga");
  WritePicture("b.TGA");
  WriteText("pic.png", "not a targa");
  WriteText("list.txt", "a.tga\n");
  const std::vector<std::string> kNothing = {
      "Conversion stopped", "No input file(s) found. Please, add valid file(s) and try again!"};
  struct Case {
    std::vector<std::string> args;
    int status;
    std::vector<std::string> lines;
  } cases[] = {
      {{"-q", "-i", "a.tga"}, 0, {}},
      {{"-i", "a.tga", "--quiet"}, 0, {}},
      {{"-q", "-i", "pic.png"}, 1, kNothing},   // not an accepted extension
      {{"-q", "-i", "list.txt"}, 1, kNothing},  // list files import nothing
      {{"-i", "a.tga", "-p"},
       0,
       WithBanner({"Preparing...", "Importing...", "Import complete, new files added: 1",
                   "Converting...", "Conversion complete", "Files converted: 1 of 1",
                   "Press any key to exit."})},
      {{"-i", "missing.tga", "-q", "-p"},
       1,
       {"Error: Invalid input file", "Press any key to exit."}},
      {{"-q", "-i", "b.TGA"}, 0, {}},  // extensions are compared in lower case
  };
  for (const Case& c : cases) {
    ProgramResult r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[1];
    EXPECT_EQ(r.Lines(), c.lines) << c.args[1];
  }
  // Without -q, the list file still goes through the import, which reports 0 new files before the
  // run stops.
  ProgramResult list = Run({"-i", "list.txt"});
  EXPECT_EQ(list.Lines(),
            WithBanner({"Preparing...", "Importing...", "Import complete, new files added: 0",
                        kNothing[0], kNothing[1]}));
}

// Converting real.tga first produces a genuine PNG, and renaming it gives a file with a Targa name
// but PNG content.
TEST_F(ConversionTest, AFileTheWorkerCannotDecode) {
  // PNG bytes under a Targa name: imported, but the conversion fails.
  fixture::TgaDescription desc = Picture();
  ASSERT_TRUE(fixture::WriteTga(File("real.tga"), desc));
  ASSERT_EQ(Run({"-q", "-i", "real.tga"}).status, 0);
  std::filesystem::rename(File("real.png"), File("fake.tga"));

  ProgramResult r = Run({"-i", "fake.tga"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.Lines(),
            WithBanner({"Preparing...", "Importing...", "Import complete, new files added: 1",
                        "Converting...", "Conversion stopped"}));
  EXPECT_FALSE(Exists(File("fake.png")));

  ProgramResult quiet = Run({"-q", "-i", "fake.tga"});
  EXPECT_EQ(quiet.Lines(), std::vector<std::string>{"Conversion stopped"});

  // Only the last four debug lines are pinned, and of "File Format: " only its prefix, since the
  // reported format is not fixed by the test.
  ProgramResult debug = Run({"-q", "-d", "-i", "fake.tga"});
  std::vector<std::string> lines = debug.Lines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[lines.size() - 4], "Processing: fake.tga");
  EXPECT_TRUE(lines[lines.size() - 3].starts_with("File Format: "));
  EXPECT_EQ(lines[lines.size() - 2], "[ERROR] Unable to convert the file!");
  EXPECT_EQ(lines.back(), "Conversion stopped");
}

TEST_F(ConversionTest, NeverTouchesTheSettingsFile) {
  WritePicture("a.tga");
  ASSERT_EQ(Run({"-i", "a.tga"}).status, 0);
  // is_empty throws if the folder is missing, so this expects the config folder under the XDG
  // folder to exist after the run and hold no entry.
  EXPECT_TRUE(std::filesystem::is_empty(xdg_ + "/config"));
}

}  // namespace
}  // namespace rondix::console_test
