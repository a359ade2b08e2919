#include "cli/option_warnings.h"

#include <gtest/gtest.h>

namespace rondix {
namespace {

TEST(OptionWarnings, TheNearestOptionIsTheFewestEditsAway) {
  const struct {
    const char* typed;  // upper case, as OptionName gives it
    const char* nearest;
  } cases[] = {
      {"--UPDTE", "--update"},    // a letter left out
      {"--UPDATEE", "--update"},  // one too many
      {"--FOLOW-LINKS", "--follow-links"},
      {"--PNG-COMPRESION", "--png-compression"},
      {"--JPG-QUALITI", "--jpg-quality"},  // one changed
  };
  for (const auto& c : cases) EXPECT_EQ(NearestOption(c.typed), c.nearest) << c.typed;
}

TEST(OptionWarnings, AKeywordValueIsOneOfTheOptionsWordsInAnyCase) {
  const OptionDef* png = FindOption("--PNG-COMPRESSION");
  ASSERT_NE(png, nullptr);
  for (const char* known : {"NONE", "zlib6", " ZLIB9 "}) {
    EXPECT_EQ(KeywordValueWarning(*png, known), "") << known;
  }
  // A word of the shared vocabulary that PNG does not use is taken as the number it stands for.
  EXPECT_EQ(KeywordValueWarning(*png, "RLE"),
            "--png-compression=RLE: not one of its values, taken as ZLIB1; it takes NONE, ZLIB1, "
            "ZLIB6, ZLIB9");
  const OptionDef* quality = FindOption("--JPG-QUALITY");
  ASSERT_NE(quality, nullptr);
  EXPECT_EQ(KeywordValueWarning(*quality, "ANY"), "") << "not a keyword option";
}

}  // namespace
}  // namespace rondix
