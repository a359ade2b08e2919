// What the program promises about the files it writes, seen from outside: a link at the
// output name stays a link and its target gets the picture; a replaced file keeps its mode;
// nothing but the output appears.
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "console/console_fixture.h"

namespace rondix::console_test {
namespace {

namespace fs = std::filesystem;
using FileSafetyTest = ConsoleTest;

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

TEST_F(FileSafetyTest, ALinkAtTheOutputNameKeepsBeingALink) {
  WritePicture("a.tga");
  fs::create_directories(File("dest"));
  fs::create_directories(File("real"));
  WriteText("real/picture.png", "older picture");
  chmod(File("real/picture.png").c_str(), 0640);
  fs::create_symlink("../real/picture.png", File("dest/a.png"));

  ProgramResult r = Run({"-q", "-i", "a.tga", "-o", File("dest")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(File("dest/a.png")));
  EXPECT_EQ(fs::read_symlink(File("dest/a.png")), "../real/picture.png");
  EXPECT_EQ(fixture::ReadRgba(File("real/picture.png")).pixels, Picture().pixels);
  struct stat info {};
  ASSERT_EQ(stat(File("real/picture.png").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(Names(File("dest")), std::set<std::string>{"a.png"});
  EXPECT_EQ(Names(File("real")), std::set<std::string>{"picture.png"});
}

}  // namespace
}  // namespace rondix::console_test
