/*
 * Checks the keyword lookups against the tables. It covers case-insensitive parsing that takes the
 * first equal keyword, and 0 for empty, foreign, misspelt or unparsable input. It also checks that
 * a name is the first keyword of its value and that every table row sits at its enumeration's
 * index. kOutside and kFarOutside are enumeration values just past and far past the table, used to
 * reach the out-of-range paths.
 */
#include "core/keywords.h"

#include <string>

#include <gtest/gtest.h>

namespace rondix {
namespace {

using V = Vocabulary;
// kVocabularyCount itself, 23, is the first number with no row.
constexpr auto kOutside = static_cast<Vocabulary>(kVocabularyCount);
constexpr auto kFarOutside = static_cast<Vocabulary>(255);

TEST(Keywords, ParseTakesTheFirstEqualKeywordWhateverTheCase) {
  struct Case {
    Vocabulary vocabulary;
    const char* text;
    int32_t value;
  } cases[] = {
      {V::Compression, "zip", 1},
      {V::Compression, "ZLIB1", 1},
      {V::Compression, "zlib9", 3},
      {V::Compression, "LogLuv", 8},
      {V::ResizeAlgorithm, "Lanczos", 5},
      {V::ResizeAlgorithm, "bicubic", 3},
      {V::RawLoadAs, "48HS", 4},
      {V::RawLoadAs, "48", 5},
      {V::TextAlignment, "center", 1},
      {V::FontEffect, "StrikeThrought", 2},
      {V::FileTimestamp, "custom", 2},
      {V::Position, "BottomRight", 8},
      {V::Position, "CENTER", 0},           // a keyword of another vocabulary
      {V::FontEffect, "STRIKETHROUGH", 0},  // only the historical spelling is a keyword
      {V::ResizeAlgorithm, "LANCZOS3", 0},
      {V::Compression, "ZLIB", 0},
      {V::FrameType, "SOLID", 0},
      {V::WatermarkType, "TEXT", 0},  // names only, no parsing side
      {kOutside, "FIXED", 0},
      {kFarOutside, "NONE", 0},
  };
  // Mixed-case inputs such as "LogLuv" or "BottomRight" only match because ParseKeyword
  // upper-cases them first. "CENTER" under Position must give 0 even though TextAlignment has it,
  // which shows the search stays inside the vocabulary asked for.
  for (const Case& c : cases) {
    EXPECT_EQ(ParseKeyword(c.vocabulary, c.text), c.value)
        << static_cast<int>(c.vocabulary) << " " << c.text;
  }
}

// Empty text equals no keyword, so every vocabulary, parsable or not, falls through to 0.
TEST(Keywords, EmptyTextParsesToZeroInEveryVocabulary) {
  for (int v = 0; v < kVocabularyCount; ++v) {
    EXPECT_EQ(ParseKeyword(static_cast<Vocabulary>(v), ""), 0) << v;
  }
}

// The expected names follow the first row for each value: Compression 1 gives RLE, not ZIP, ZLIB1
// or CCITTFAX3. Missing values, like SizeMode 1 or ResizeAlgorithm -1, give an empty string.
TEST(Keywords, NameIsTheFirstKeywordOfTheValue) {
  struct Case {
    Vocabulary vocabulary;
    int32_t value;
    const char* name;
  } cases[] = {
      {V::Compression, 0, "NONE"},
      {V::Compression, 1, "RLE"},
      {V::Compression, 2, "PIZ"},
      {V::Compression, 3, "PXR24"},
      {V::Compression, 4, "B44"},
      {V::Compression, 5, "ADOBEDEFLATE"},
      {V::Compression, 6, "LZW"},
      {V::Compression, 7, "JPEG"},
      {V::Compression, 8, "LOGLUV"},
      {V::Compression, 9, ""},
      {V::SizeMode, 0, "FIXED"},
      {V::SizeMode, 1, ""},
      {V::FrameType, 0, "NONE"},
      {V::FrameType, 1, "SOLID"},
      {V::WatermarkType, 1, "TEXT"},
      {V::WatermarkType, 2, "IMAGE"},
      {V::ResizeAlgorithm, 5, "LANCZOS"},
      {V::SizeUnit, 1, "PERCENT"},
      {V::FileTimestamp, 2, "CUSTOM"},
      {V::ResizeAlgorithm, -1, ""},
      {kOutside, 0, ""},
      {kFarOutside, 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeywordName(c.vocabulary, c.value), c.name)
        << static_cast<int>(c.vocabulary) << " " << c.value;
  }
}

// Comparing each row's vocabulary field with its index checks the order that the static_assert in
// keywords.cc cannot. It also pins FrameType and WatermarkType as the only unparsable
// vocabularies.
TEST(Keywords, VocabulariesAreNumberedInOrderAndEveryKeywordParsesBack) {
  for (int v = 0; v < kVocabularyCount; ++v) {
    const auto id = static_cast<Vocabulary>(v);
    const KeywordVocabulary* vocabulary = FindVocabulary(id);
    ASSERT_NE(vocabulary, nullptr) << v;
    EXPECT_EQ(vocabulary->vocabulary, id);
    EXPECT_EQ(vocabulary->parsable, id != V::FrameType && id != V::WatermarkType) << v;
    if (!vocabulary->parsable) continue;
    for (const Keyword& k : vocabulary->keywords) {
      // A later keyword that repeats an earlier one would never be reached.
      std::string lower;
      // Adds 32, the ASCII distance from A–Z to a–z, so the round trip also exercises
      // ParseKeyword's upper-casing. Digits such as those in "48HS" or "ZLIB9" pass through
      // unchanged.
      for (char ch : k.name) lower += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
      EXPECT_EQ(ParseKeyword(id, lower), k.value) << v << " " << k.name;
    }
  }
  // Only the just-past value is checked here; kFarOutside reaches the nullptr path through the
  // parse and name tests.
  EXPECT_EQ(FindVocabulary(kOutside), nullptr);
}

}  // namespace
}  // namespace rondix
