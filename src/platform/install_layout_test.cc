/*
 * Tests the install layout. Paths for themes, modules and the manual are built from the program's
 * folder and its prefix. The first existing candidate wins, and places beside the program come
 * before the installed ones under the prefix.
 */
#include "platform/install_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/tga_writer.h"

namespace rondix {
namespace {

TEST(InstallLayoutTest, FoldersFollowTheProgramFolder) {
  struct Case {
    std::string program, prefix;
  } cases[] = {
      {"/usr/bin/", "/usr/"},
      {"/home/me/.local/bin/", "/home/me/.local/"},
      {"/bin/", "/"},
      {"/", "/"},
  };
  // Each path is the program folder or the prefix joined with fixed subfolders; "/" is its own
  // prefix.
  for (const Case& c : cases) {
    EXPECT_EQ(PrefixFolder(c.program), c.prefix) << c.program;
    EXPECT_EQ(ThemeFolderCandidates(c.program),
              (std::vector<std::string>{c.program + "gfx/", c.prefix + "share/rondix/gfx/"}));
    EXPECT_EQ(ModuleFolder(c.program), c.prefix + "lib/rondix/modules/");
    EXPECT_EQ(ManualCandidates(c.program),
              (std::vector<std::string>{c.program + "doc/manual.html",
                                        c.prefix + "share/doc/rondix/manual.html"}));
  }
}

TEST(InstallLayoutTest, InstalledFilesAreFoundUnlessTheBuildFolderHasItsOwn) {
  fixture::ScratchFolder root;
  // The program folder ends with "/", as the layout functions expect.
  const std::string bin = root.File("bin/");
  std::filesystem::create_directories(bin);
  // Nothing yet: the folder beside the program stands, and there is no manual.
  EXPECT_EQ(FirstExistingFolder(ThemeFolderCandidates(bin)), bin + "gfx/");
  EXPECT_EQ(FirstExistingFile(ManualCandidates(bin)), "");

  // Installed: <prefix>/share/...
  std::filesystem::create_directories(root.File("share/rondix/gfx"));
  std::filesystem::create_directories(root.File("share/doc/rondix"));
  std::ofstream(root.File("share/doc/rondix/manual.html")) << "<html></html>";
  // With only the prefix folder present, the second candidate is found.
  EXPECT_EQ(FirstExistingFolder(ThemeFolderCandidates(bin)), root.File("share/rondix/gfx/"));
  EXPECT_EQ(FirstExistingFile(ManualCandidates(bin)), root.File("share/doc/rondix/manual.html"));

  // A build folder's own files come first; a folder named like the manual is no manual.
  std::filesystem::create_directories(bin + "gfx");
  // A folder named manual.html is not a regular file, so the installed manual is still chosen.
  std::filesystem::create_directories(bin + "doc/manual.html");
  EXPECT_EQ(FirstExistingFolder(ThemeFolderCandidates(bin)), bin + "gfx/");
  EXPECT_EQ(FirstExistingFile(ManualCandidates(bin)), root.File("share/doc/rondix/manual.html"));
  std::filesystem::remove(bin + "doc/manual.html");
  // Once the folder is replaced by a regular file, the manual beside the program wins.
  std::ofstream(bin + "doc/manual.html") << "<html></html>";
  EXPECT_EQ(FirstExistingFile(ManualCandidates(bin)), bin + "doc/manual.html");
}

}  // namespace
}  // namespace rondix
