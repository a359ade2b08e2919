/*
 * Checks the printed text for a sample of refusals with and without a value, including the
 * prefixed reason. It also checks that every refusal after None has non-empty words that no other
 * refusal shares.
 */
#include "tga/tga_refusal.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace rondix {
namespace {

// The words a run prints, value and all.
TEST(TgaRefusalTest, TextsAreTheWordsAndTheValue) {
  // A value of "" means the refusal takes no value, so the text must be the bare words.
  struct Case {
    TgaRefusal refusal;
    const char* value;
    const char* text;
  };
  const Case cases[] = {
      {TgaRefusal::EmptyFile, "", "empty file"},
      {TgaRefusal::UnsupportedImageType, "4", "unsupported image type 4"},
      {TgaRefusal::TrueColourDepth, "12", "true-colour depth 12"},
      {TgaRefusal::CannotOpen, "no such file", "cannot open the file: no such file"},
      {TgaRefusal::RleEndsEarly, "", "RLE data ends before the last pixel"},
      {TgaRefusal::RlePacketPastLastPixel, "", "RLE packet runs past the last pixel"},
      {TgaRefusal::None, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TgaRefusalText(c.refusal, c.value), c.text);
  }
  EXPECT_EQ(InvalidTgaReason(TgaRefusal::EmptyFile), "not a valid TGA file: empty file");
  EXPECT_EQ(InvalidTgaReason(TgaRefusal::GreyscaleDepth, "24"),
            "not a valid TGA file: greyscale depth 24");
}

// Every refusal has words of its own, so a refused file always says which.
TEST(TgaRefusalTest, EveryRefusalHasItsOwnWords) {
  std::set<std::string> seen;
  // Starts at CannotOpen because None's row is deliberately empty; a repeated insert into `seen`
  // means two refusals print the same words.
  for (auto i = static_cast<int>(TgaRefusal::CannotOpen);
       i <= static_cast<int>(TgaRefusal::RleDiffersFromIndex); ++i) {
    const std::string words(TgaRefusalWords(static_cast<TgaRefusal>(i)));
    EXPECT_FALSE(words.empty()) << i;
    EXPECT_TRUE(seen.insert(words).second) << words;
  }
}

}  // namespace
}  // namespace rondix
