/*
 * Checks the reference text that DescribeOption and OptionWords build against the option table and
 * against the hand-written manual. Each test walks OptionTable() or a list of upper-case names
 * found with FindOption, so a row added to the table is covered without changing the tests. The
 * manual is read into one string from the source tree and searched for plain substrings.
 */
#include "cli/option_docs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/keywords.h"
#include "run/filename_mask.h"

namespace rondix {
namespace {

// A flag is the only kind whose value is empty: --flip-vertical documents no value, while --jobs
// documents N.
TEST(OptionDocsTest, EveryOptionIsDescribed) {
  for (const OptionDef& def : OptionTable()) {
    const OptionDoc doc = DescribeOption(def);
    EXPECT_FALSE(doc.text.empty()) << def.name;
    EXPECT_EQ(doc.value.empty(), def.kind == ValueKind::Flag) << def.name;
  }
}

// A narrowed list, such as the PNG compression words, may leave words out but may never add one. A
// keyword row with no vocabulary, or with one FindVocabulary cannot find, ends the whole test at
// its ASSERT.
TEST(OptionDocsTest, OfferedWordsBelongToTheVocabulary) {
  for (const OptionDef& def : OptionTable()) {
    if (def.kind != ValueKind::Keyword) continue;
    ASSERT_TRUE(def.vocabulary.has_value()) << def.name;
    const KeywordVocabulary* vocabulary = FindVocabulary(*def.vocabulary);
    ASSERT_NE(vocabulary, nullptr) << def.name;
    for (std::string_view word : OptionWords(def)) {
      EXPECT_TRUE(std::any_of(vocabulary->keywords.begin(), vocabulary->keywords.end(),
                              [&](const Keyword& k) { return k.name == word; }))
          << def.name << " " << word;
    }
  }
}

// Only the end of the text is compared, because the help sentences come first and the default or
// the accepted bit depths are appended after them. A default of NONE, for example, ends the text
// with " Default: NONE.".
TEST(OptionDocsTest, ValuesAndDefaultsComeFromTheTables) {
  struct Case {
    std::string_view name;
    std::string longForm, shortForm, value;
    std::string textEnd;  // the text ends with this
  } cases[] = {
      {"-I", "--input", "-i", "FILE", "subfolders included."},
      {"--PNG-COMPRESSION", "--png-compression", "", "NONE|ZLIB1|ZLIB6|ZLIB9", " Default: NONE."},
      {"--PNG-BPP", "--png-bpp", "", "N",
       "0 (automatic, the default) or one of 1, 4, 8, 24, 32, 48."},
      {"--PBM-BPP", "--pbm-bpp", "", "N", "0 (automatic, the default) or 1."},
      {"--PSD-BPP", "--psd-bpp", "", "N", "0 (automatic, the default) only."},
      {"--RESIZE-ALGORITHM", "--resize-algorithm", "",
       "BOX|BILINEAR|BSPLINE|BICUBIC|CATMULLROM|LANCZOS", " Default: BICUBIC."},
      {"--JPG-QUALITY", "--jpg-quality", "", "1..100", " Default: 95."},
      {"--WM-FONT", "--wm-font", "", "FAMILY", " Default: Arial."},
      {"--FILENAME-MASK", "--filename-mask", "", "MASK", " Default: %filename%.%ext%."},
      // Options that switch their step on state no default; neither do flags.
      {"--WIDTH", "--width", "", "N", "both --width and --height."},
      {"--FLIP-VERTICAL", "--flip-vertical", "", "", "top to bottom."},
  };
  for (const Case& c : cases) {
    const OptionDef* def = FindOption(c.name);
    ASSERT_NE(def, nullptr) << c.name;
    const OptionDoc doc = DescribeOption(*def);
    EXPECT_EQ(doc.longForm, c.longForm);
    EXPECT_EQ(doc.shortForm, c.shortForm);
    EXPECT_EQ(doc.value, c.value) << c.name;
    EXPECT_TRUE(doc.text.ends_with(c.textEnd)) << c.name << ": " << doc.text;
  }
}

// The manual is written by hand; it must still name every option and token, and be one
// file that loads nothing from elsewhere.
TEST(OptionDocsTest, TheManualCoversEveryOptionAndToken) {
  // RONDIX_SOURCE_DIR names the source tree, so the test reads docs/manual.html from there
  // whatever folder it runs in.
  std::ifstream file(std::string(RONDIX_SOURCE_DIR) + "/docs/manual.html", std::ios::binary);
  ASSERT_TRUE(file) << "docs/manual.html";
  std::stringstream text;
  text << file.rdbuf();
  const std::string manual = text.str();
  for (const OptionDef& def : OptionTable()) {
    const std::string longForm = DescribeOption(def).longForm;
    // This is a plain substring search, so the lower-case long form may appear anywhere in the
    // manual, markup included.
    EXPECT_NE(manual.find(longForm), std::string::npos) << longForm;
  }
  for (const MaskToken& token : kMaskTokens) {
    EXPECT_NE(manual.find(token.token), std::string::npos) << token.token;
  }
  // Any occurrence of these strings fails the test, even inside prose, because the search does not
  // parse the HTML.
  for (std::string_view outside : {"src=", "<link", "url(", "@import"}) {
    EXPECT_EQ(manual.find(outside), std::string::npos) << outside;
  }
}

}  // namespace
}  // namespace rondix
