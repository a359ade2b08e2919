// Keyword vocabularies: the upper-case words through which enumerated settings are written
// on the command line and in profile files, and the numbers they stand for.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace rondix {

// The vocabularies, in their fixed number order (the number is what older code and the
// documentation call them by).
enum class Vocabulary : uint8_t {
  DdsLoadAs,        // 0
  RawLoadAs,        // 1
  FrameLoading,     // 2
  ToneMapping,      // 3
  Compression,      // 4
  ColorTable,       // 5
  ColorMode,        // 6
  JpgChroma,        // 7
  JpgSaveAs,        // 8
  RotationType,     // 9
  SizeUnit,         // 10
  ResizeType,       // 11
  ResizeAlgorithm,  // 12
  DitherAlgorithm,  // 13
  FrameType,        // 14, names only
  WatermarkType,    // 15, names only
  FontStyle,        // 16
  FontEffect,       // 17
  TextAlignment,    // 18
  Boundary,         // 19
  Position,         // 20
  SizeMode,         // 21
  FileTimestamp,    // 22
};
inline constexpr int kVocabularyCount = 23;

struct Keyword {
  std::string_view name;
  int32_t value;
};

struct KeywordVocabulary {
  Vocabulary vocabulary;
  std::span<const Keyword> keywords;
  bool parsable;  // FrameType and WatermarkType only turn numbers back into names
};

// The vocabulary's keywords; nullptr for a value outside the enumeration.
const KeywordVocabulary* FindVocabulary(Vocabulary vocabulary);

// Upper-cases the (already trimmed) text and returns the value of the first equal keyword,
// or 0 when none is equal or the vocabulary has no parsing side.
int32_t ParseKeyword(Vocabulary vocabulary, std::string_view text);

// First keyword whose value equals `value`; empty when there is none.
std::string KeywordName(Vocabulary vocabulary, int32_t value);

}  // namespace rondix
