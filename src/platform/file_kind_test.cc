/*
 * Tests that the refusal reasons name what a path is instead. The cases use a scratch folder
 * holding a regular file, a named pipe and a link to the folder, plus /dev/null and /dev/full as
 * character devices, and missing or overlong paths for the system's own words.
 */
#include "platform/file_kind.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "support/tga_writer.h"

namespace rondix {
namespace {

TEST(FileKind, NotAFolderSaysWhatThePathIsInstead) {
  fixture::ScratchFolder dir;
  std::ofstream(dir.File("file")) << "x";
  ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
  // The link points at the scratch folder itself, so stat follows it to a folder and the expected
  // reason is empty.
  ASSERT_EQ(symlink(dir.path().c_str(), dir.File("link").c_str()), 0);
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {dir.path(), ""},
      {dir.path() + "/", ""},
      {dir.File("link"), ""},
      {dir.File("file"), "not a folder but a regular file"},
      {dir.File("file/"), "not a folder but a regular file"},
      {dir.File("pipe"), "not a folder but a named pipe"},
      {"/dev/null", "not a folder but a character device"},
      {dir.File("missing/"), "No such file or directory"},
      {dir.File("file/below"), "Not a directory"},
      {std::string(5000, 'x'), "File name too long"},
  };
  // Only the first 80 characters of the path go into a failure message, which keeps the
  // 5000-character name readable.
  for (const auto& c : cases) EXPECT_EQ(NotAFolderReason(c.path), c.reason) << c.path.substr(0, 80);
}

TEST(FileKind, AWriteRefusedForWhatIsThereSaysWhatItIs) {
  fixture::ScratchFolder dir;
  ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
  EXPECT_EQ(WriteFailureReason(dir.File("pipe"), EINVAL), "not a regular file but a named pipe");
  EXPECT_EQ(WriteFailureReason(dir.path(), EISDIR), "not a regular file but a folder");
  EXPECT_EQ(WriteFailureReason("/dev/full", EINVAL), "not a regular file but a character device");
  EXPECT_EQ(WriteFailureReason(dir.File("pipe"), ENOSPC), "No space left on device");
  // A missing path cannot be looked at, so even EINVAL falls through to the system's words.
  EXPECT_EQ(WriteFailureReason(dir.File("missing"), EINVAL), "Invalid argument");
  // An error of 0 falls back to EIO's text.
  EXPECT_EQ(WriteFailureReason(dir.File("missing"), 0), "Input/output error");
}

}  // namespace
}  // namespace rondix
