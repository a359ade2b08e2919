// The debug listing of a console run, and profile files given with --profile.
#include <algorithm>
#include <filesystem>

#include "console/console_fixture.h"

namespace rondix::console_test {
namespace {

using DebugTest = ConsoleTest;

// The listing lines after "Conversion: ", up to "Keep Subfolders: ", which always ends it.
std::vector<std::string> SettingsListing(const ProgramResult& r) {
  // The order of the three checks matters: the push comes before the break, so "Keep Subfolders: "
  // is included, and `in` is set after the push, so "Conversion: " is left out. For example,
  // "Conversion: png", "PNG BPP: 0", …, "Keep Subfolders: 1", "Importing..." yields "PNG BPP: 0"
  // through "Keep Subfolders: 1". With no "Conversion: " line the result is empty, and with no
  // closing line it runs to the end.
  std::vector<std::string> listing;
  bool in = false;
  for (const std::string& line : r.Lines()) {
    if (in) listing.push_back(line);
    if (line.starts_with("Keep Subfolders: ")) break;
    if (line.starts_with("Conversion: ")) in = true;
  }
  return listing;
}

TEST_F(DebugTest, DefaultRun) {
  WritePicture("a.tga");
  // Without -q the banner and the progress lines stay in. The "rle" value is expected to be listed
  // in upper case as "RLE".
  ProgramResult r = Run({"-d", "-i", "a.tga", "--png-compression=rle"});
  EXPECT_EQ(r.status, 0);
  std::vector<std::string> lines = r.Lines();
  // 27 lines are the 4 banner lines, 19 fixed lines, then File Format, Saving As and the two
  // completion lines.
  ASSERT_EQ(lines.size(), 27u);
  std::vector<std::string> head(lines.begin(), lines.begin() + 23);
  // With no -o, the output is the working folder with a trailing slash. Rotation, resize and frame
  // details do not appear in a default run.
  EXPECT_EQ(head, WithBanner({
                      "Preparing...",
                      "Input: a.tga",
                      "Output: " + scratch_.path() + "/",
                      "Conversion: png",
                      "PNG BPP: 0",
                      "PNG Compression: RLE",
                      "PNG Interlaced: 0",
                      "Flip Horizontal: 0",
                      "Flip Vertical: 0",
                      "Greyscale: 0",
                      "Frame: NONE",
                      "Watermark: NONE",
                      "Filename Mask: %filename%.%ext%",
                      "File Timestamp: CURRENT",
                      "Keep Subfolders: 1",
                      "Importing...",
                      "Import complete, new files added: 1",
                      "Converting...",
                      "Processing: a.tga",
                  }));
  // The format description is not fixed by the test, so only its prefix is checked.
  EXPECT_TRUE(lines[23].starts_with("File Format: "));
  EXPECT_EQ(lines[24], "[OK] Saving As: " + scratch_.path() + "/a.png");
  EXPECT_EQ(lines[25], "Conversion complete");
  EXPECT_EQ(lines[26], "Files converted: 1 of 1");
}

TEST_F(DebugTest, EveryStepListed) {
  WritePicture("a.tga");
  WritePicture("mark.tga");
  // Each option's effect is checked only through the settings listing.
  ProgramResult r = Run({"-q",
                         "-d",
                         "-i",
                         "a.tga",
                         "--rotation=90",
                         "--rotation-type=advanced",
                         "--rotation-back-color=FF0000",
                         "--width=50",
                         "--width-unit=percent",
                         "--height=4",
                         "--keep-aspect-ratio",
                         "--resize-type=largeimages",
                         "--resize-algorithm=bilinear",
                         "--flip-vertical",
                         "--brightness=10",
                         "--contrast=-20",
                         "--gamma=1.5",
                         "--invert",
                         "--greyscale",
                         "--threshold=100",
                         "--dither=cluster8",
                         "--fr-solid-left=1",
                         "--fr-solid-top=2",
                         "--fr-solid-right-color=00FF00",
                         "--fr-solid-opacity=9",
                         "--wm-image=mark.tga",
                         "--wm-image-greyscale",
                         "--wm-image-opacity=50",
                         "--wm-image-boundary=frame",
                         "--wm-image-position=topleft",
                         "--wm-image-x-offset=3",
                         "--wm-image-y-offset=-4",
                         "--wm-image-rotation=45",
                         "--file-timestamp=custom",
                         "--file-timestamp-custom=1700000000",
                         "--no-subfolders",
                         "--filename-mask=x_%filename%.%ext%"});
  // The listing follows the program's own order, not the option order; for example, the rotation
  // type comes before the rotation. Settings that were not given show their defaults, such as a
  // frame side of 0, a colour of 000000 and a watermark size/mode of FIXED. A width with the
  // percent unit prints "50 PERCENT", a height with no unit prints "4 PIXELS", and a gamma of 1.5
  // prints with two decimals as "1.50".
  EXPECT_EQ(SettingsListing(r), (std::vector<std::string>{
                                    "PNG BPP: 0",
                                    "PNG Compression: NONE",
                                    "PNG Interlaced: 0",
                                    "Image Rotation Type: ADVANCED",
                                    "Image Rotation: 90",
                                    "Image Rotation Back Color: FF0000",
                                    "Width: 50 PERCENT",
                                    "Height: 4 PIXELS",
                                    "Keep Aspect Ratio: 1",
                                    "Image Resize Type: LARGEIMAGES",
                                    "Image Resize Algorithm: BILINEAR",
                                    "Flip Horizontal: 0",
                                    "Flip Vertical: 1",
                                    "Brightness: 10",
                                    "Contrast: -20",
                                    "Gamma: 1.50",
                                    "Invert: 1",
                                    "Greyscale: 1",
                                    "Image Threshold: 100",
                                    "Image Dithering Algorithm: CLUSTER8",
                                    "Frame: SOLID",
                                    "Frame left: 1",
                                    "Frame right: 0",
                                    "Frame top: 2",
                                    "Frame bottom: 0",
                                    "Frame left color: 000000",
                                    "Frame right color: 00FF00",
                                    "Frame top color: 000000",
                                    "Frame bottom color: 000000",
                                    "Frame opacity: 9",
                                    "Watermark: IMAGE",
                                    "Watermark image: mark.tga",
                                    "Watermark greyscale: 1",
                                    "Watermark opacity: 50",
                                    "Watermark boundary: FRAME",
                                    "Watermark position: TOPLEFT",
                                    "Watermark offset (x/y): 3/-4",
                                    "Watermark rotation: 45",
                                    "Watermark size/mode: FIXED",
                                    "Filename Mask: x_%filename%.%ext%",
                                    "File Timestamp: CUSTOM",
                                    "Custom Timestamp: 1700000000",
                                    "Keep Subfolders: 0",
                                }));
}

TEST_F(DebugTest, TextWatermarkListing) {
  WritePicture("a.tga");
  // The text watermark is quoted over two parameters, and "\"Hello" plus "there\"" is expected to
  // join with one blank as "Hello there".
  ProgramResult r = Run({"-q",
                         "-d",
                         "-i",
                         "a.tga",
                         "--wm-text=\"Hello",
                         "there\"",
                         "--wm-font=DejaVu Sans",
                         "--wm-font-size=9",
                         "--wm-font-leading=2",
                         "--wm-font-color=FF00FF",
                         "--wm-font-style=bolditalic",
                         "--wm-font-effect=underline",
                         "--wm-text-antialiasing",
                         "--wm-text-alignment=right",
                         "--wm-text-padding=3",
                         "--wm-text-opacity=128",
                         "--wm-back-color=0000FF",
                         "--wm-back-opacity=64",
                         "--wm-text-boundary=image",
                         "--wm-text-position=middlecenter",
                         "--wm-text-x-offset=-5",
                         "--wm-text-y-offset=6",
                         "--wm-text-rotation=30",
                         "--wm-text-size=fixed"});
  // Only the tail of the listing, from "Frame: NONE" on, is compared, so lines listed before the
  // frame do not matter here.
  std::vector<std::string> listing = SettingsListing(r);
  std::vector<std::string> expected = {
      "Frame: NONE",
      "Watermark: TEXT",
      "Watermark text: Hello there",
      "Watermark font: DejaVu Sans",
      "Watermark font size: 9",
      "Watermark font leading: 2",
      "Watermark font color: FF00FF",
      "Watermark font style: BOLDITALIC",
      "Watermark font effect: UNDERLINE",
      "Watermark text antialiasing: 1",
      "Watermark text alignment: RIGHT",
      "Watermark text padding: 3",
      "Watermark text opacity: 128",
      "Watermark background color: 0000FF",
      "Watermark background opacity: 64",
      "Watermark boundary: IMAGE",
      "Watermark position: MIDDLECENTER",
      "Watermark offset (x/y): -5/6",
      "Watermark rotation: 30",
      "Watermark size/mode: FIXED",
      "Filename Mask: %filename%.%ext%",
      "File Timestamp: CURRENT",
      "Keep Subfolders: 1",
  };
  // This guards the subtraction below: the listing must be at least as long as the expected tail,
  // or the start iterator would fall before begin.
  ASSERT_GE(listing.size(), expected.size());
  EXPECT_EQ(
      std::vector<std::string>(listing.end() - static_cast<long>(expected.size()), listing.end()),
      expected);
}

TEST_F(DebugTest, ProfileFiles) {
  WritePicture("a.tga");
  // The profile starts with a UTF-8 byte order mark and uses CRLF line ends and blanks around "=";
  // the same key appears both in [General] and in [CLI].
  WriteText("p.ini",
            "\xEF\xBB\xBF\r\n[General]\r\n--fr-solid-left = 4\r\n"
            "[CLI]\r\n"
            "--WM-TEXT = from profile\r\n"
            "--wm-font = DejaVu Sans\r\n"
            "--fr-solid-left = 2\r\n"
            "--WM-SOLID-OPACITY = 7\r\n"
            "--fr-solid-opacity = 9\r\n"
            "-d = 1\r\n"
            "--filename-mask = \"%filename%_p.%ext%\"\r\n");
  ProgramResult r = Run({"-q", "-d", "-i", "a.tga", "--profile=p.ini"});
  std::vector<std::string> listing = SettingsListing(r);
  // The lambda captures `listing` by reference, so after each reassignment below it searches the
  // newer listing.
  auto has = [&](const std::string& line) {
    return std::find(listing.begin(), listing.end(), line) != listing.end();
  };
  // A frame left of 2, not 4, shows that the [CLI] value is used and not the one under [General].
  EXPECT_TRUE(has("Frame left: 2"));
  EXPECT_TRUE(has("Frame opacity: 7"));
  // "--WM-TEXT" in upper case is still expected to set the text. The quotes around the mask value
  // are expected not to reach the listing.
  EXPECT_TRUE(has("Watermark text: from profile"));
  EXPECT_TRUE(has("Filename Mask: %filename%_p.%ext%"));

  // The command line after --profile wins; before it, the profile does.
  ProgramResult after = Run({"-q", "-d", "-i", "a.tga", "--profile=p.ini", "--wm-text=cli"});
  listing = SettingsListing(after);
  EXPECT_TRUE(has("Watermark text: cli"));
  ProgramResult before = Run({"-q", "-d", "-i", "a.tga", "--wm-text=cli", "--profile=p.ini"});
  listing = SettingsListing(before);
  EXPECT_TRUE(has("Watermark text: from profile"));
}

TEST_F(DebugTest, ProfileChangesTheConversion) {
  WritePicture("a.tga");
  WriteText("flip.ini",
            "[CLI]\r\n--flip-horizontal = 0\r\n--filename-mask = \"%filename%_p.%ext%\"\r\n");
  WriteText("bpp.ini", "[CLI]\r\n--png-bpp = 16\r\n");
  WriteText("none.ini", "[Other]\r\n--png-bpp = 16\r\n");

  // The output is expected to be mirrored left to right, under the name the profile's mask gives.
  ProgramResult r = Run({"-q", "-i", "a.tga", "--profile=flip.ini"});
  EXPECT_EQ(r.status, 0);
  fixture::RgbaImage png = fixture::ReadRgba(File("a_p.png"));
  ASSERT_EQ(png.width, 3u);
  fixture::TgaDescription desc = Picture();
  for (unsigned y = 0; y < 2; ++y) {
    // Output column x holds source column 2 - x of the same row; for example, x = 0, y = 1 reads
    // index 1 * 3 + 2 = 5, the pixel {40, 80, 120}.
    for (unsigned x = 0; x < 3; ++x) EXPECT_EQ(png.at(x, y), desc.pixels[y * 3 + (2 - x)]);
  }

  // A png-bpp of 16 given through the profile is rejected like a bad option, and -q leaves the
  // error as the only line.
  EXPECT_EQ(Run({"-q", "-i", "a.tga", "--profile=bpp.ini"}).Lines(),
            std::vector<std::string>{"Error: Invalid png-bpp value"});
  // none.ini has no [CLI] section, so its png-bpp is not applied and the run succeeds; a profile
  // name in quotes is accepted as well.
  EXPECT_EQ(Run({"-q", "-i", "a.tga", "--profile=\"none.ini\""}).status, 0);
}

}  // namespace
}  // namespace rondix::console_test
