/*
 * Tests the byte-level text helpers: case folding that touches only ASCII letters, trimming of
 * spaces and tabs, splitting that keeps empty parts, finding the folder above a path, and
 * replacing text without scanning the replacement again.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rondix {
namespace {

TEST(TextTest, AsciiCaseLeavesOtherBytesAlone) {
  EXPECT_EQ(AsciiLower("PNG Été-9_Z"), "png Été-9_z");
  EXPECT_EQ(AsciiUpper("png été-9_z"), "PNG éTé-9_Z");
  EXPECT_TRUE(EqualsNoCase("--Jpg-Quality", "--JPG-QUALITY"));
  EXPECT_FALSE(EqualsNoCase("Été", "éTÉ"));  // only ASCII letters fold
  EXPECT_FALSE(EqualsNoCase("abc", "abcd"));
  EXPECT_TRUE(EqualsNoCase("", ""));
}

TEST(TextTest, TrimBlanksTakesSpacesAndTabsOnly) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"  a b\t ", "a b"}, {"\t\t", ""}, {"", ""}, {"\na\r", "\na\r"}, {"x", "x"}};
  // Only spaces and tabs count as blanks, so "\na\r" comes back whole, and a string of tabs trims
  // to empty.
  for (const Case& c : cases) EXPECT_EQ(TrimBlanks(c.in), c.out) << c.in;
}

TEST(TextTest, SplitKeepsEmptyParts) {
  EXPECT_EQ(Split("a,,b,", ','), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(Split("", ','), (std::vector<std::string>{""}));
  EXPECT_EQ(Split("abc", ','), (std::vector<std::string>{"abc"}));
}

TEST(TextTest, FolderAboveTakesFilesAndFoldersEitherWay) {
  const std::pair<const char*, const char*> cases[] = {
      {"/a/b/c.tga", "/a/b/"},
      {"/a/b/", "/a/"},
      {"/a/b", "/a/"},
      {"/a/", "/"},
      {"in/", ""},
      {"in", ""},
      {"/", ""},
      {"", ""},
  };
  // A trailing "/" marks a folder, so "/a/b/" and "/a/b" both give "/a/". With no "/" above, as
  // for "in", "in/" and "/", the result is empty.
  for (const auto& [path, above] : cases) EXPECT_EQ(FolderAbove(path), above) << path;
}

TEST(TextTest, ReplaceAllDoesNotRescanWhatItInserted) {
  // Each of the three "a"s becomes "aa" once, giving six, because inserted text is not searched
  // again.
  EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(ReplaceAll("%s1%-%s1%", "%s1%", "x"), "x-x");
  // An empty pattern matches nothing, so the text is unchanged.
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
  // The match at 0 takes "aba", which leaves only "b", so overlapping matches are not counted
  // twice.
  EXPECT_EQ(ReplaceAll("abab", "aba", "-"), "-b");
}

}  // namespace
}  // namespace rondix
