/*
 * Holds the fixed keyword tables and the two lookups over them. kVocabularies is indexed directly
 * by the Vocabulary number, so FindVocabulary is a bounds check plus an array index. ParseKeyword
 * and KeywordName scan that vocabulary's span linearly and return the first match. Several words
 * may share one value, so parsing accepts every synonym while naming a value gives only the
 * earliest word with it.
 */
#include "core/keywords.h"

#include "core/text.h"

namespace rondix {
namespace {

// The values are the numbers the settings hold. A row's position within its table matters only to
// KeywordName, which returns the first row with a given value.
constexpr Keyword kDdsLoadAs[] = {{"AUTO", 0}, {"BGRA", 1}, {"RGBA", 2}};
constexpr Keyword kRawLoadAs[] = {{"AUTO", 0}, {"8", 1},    {"16", 2},
                                  {"24", 3},   {"48HS", 4}, {"48", 5}};
constexpr Keyword kFrameLoading[] = {
    {"ALL", 0}, {"FIRST", 1}, {"MIDDLE", 2}, {"LAST", 3}, {"RANDOM", 4}};
constexpr Keyword kToneMapping[] = {{"NONE", 0}, {"LINEAR", 1}, {"AL", 2}, {"DRR", 3}, {"GD", 4}};
// This table merges several formats' word sets with overlapping numbers. Value 1 is RLE, ZIP,
// ZLIB1 and CCITTFAX3, so KeywordName(Compression, 1) gives "RLE". Value 5 has only ADOBEDEFLATE.
constexpr Keyword kCompression[] = {
    {"NONE", 0},      {"RLE", 1},      {"ZIP", 1},     {"PIZ", 2},          {"PXR24", 3},
    {"B44", 4},       {"ZLIB1", 1},    {"ZLIB6", 2},   {"ZLIB9", 3},        {"CCITTFAX3", 1},
    {"CCITTFAX4", 2}, {"PACKBITS", 3}, {"DEFLATE", 4}, {"ADOBEDEFLATE", 5}, {"LZW", 6},
    {"JPEG", 7},      {"LOGLUV", 8}};
constexpr Keyword kColorTable[] = {{"AUTO", 0}, {"EXACT", 1}};
constexpr Keyword kColorMode[] = {{"RGB", 0}, {"CMYK", 1}, {"LAB", 2}};
constexpr Keyword kJpgChroma[] = {{"NONE", 0}, {"LOW", 1}, {"MEDIUM", 2}, {"HIGH", 3}};
constexpr Keyword kJpgSaveAs[] = {
    {"STANDARD", 0}, {"SIMPLE", 1}, {"OPTIMIZED", 2}, {"PROGRESSIVE", 3}};
constexpr Keyword kRotationType[] = {{"SIMPLE", 0}, {"ADVANCED", 1}};
constexpr Keyword kSizeUnit[] = {{"PIXELS", 0}, {"PERCENT", 1}};
constexpr Keyword kResizeType[] = {{"ALLIMAGES", 0}, {"LARGEIMAGES", 1}};
constexpr Keyword kResizeAlgorithm[] = {{"BOX", 0},     {"BILINEAR", 1},   {"BSPLINE", 2},
                                        {"BICUBIC", 3}, {"CATMULLROM", 4}, {"LANCZOS", 5}};
constexpr Keyword kDitherAlgorithm[] = {{"FS", 0},       {"BAYER4", 1},   {"BAYER8", 2},
                                        {"BAYER16", 3},  {"CLUSTER6", 4}, {"CLUSTER8", 5},
                                        {"CLUSTER16", 6}};
constexpr Keyword kFrameType[] = {{"NONE", 0}, {"SOLID", 1}};
constexpr Keyword kWatermarkType[] = {{"NONE", 0}, {"TEXT", 1}, {"IMAGE", 2}};
constexpr Keyword kFontStyle[] = {{"REGULAR", 0}, {"BOLD", 1}, {"ITALIC", 2}, {"BOLDITALIC", 3}};
// Matching is exact after upper-casing, so profiles must keep this spelling; "STRIKETHROUGH"
// without the final T parses to 0.
constexpr Keyword kFontEffect[] = {{"NONE", 0}, {"UNDERLINE", 1}, {"STRIKETHROUGHT", 2}};
constexpr Keyword kTextAlignment[] = {{"LEFT", 0}, {"CENTER", 1}, {"RIGHT", 2}};
constexpr Keyword kBoundary[] = {{"IMAGE", 0}, {"FRAME", 1}};
constexpr Keyword kPosition[] = {{"TOPLEFT", 0},    {"TOPCENTER", 1},    {"TOPRIGHT", 2},
                                 {"MIDDLELEFT", 3}, {"MIDDLECENTER", 4}, {"MIDDLERIGHT", 5},
                                 {"BOTTOMLEFT", 6}, {"BOTTOMCENTER", 7}, {"BOTTOMRIGHT", 8}};
// With a single row, every SizeMode value other than 0 has no name.
constexpr Keyword kSizeMode[] = {{"FIXED", 0}};
constexpr Keyword kFileTimestamp[] = {{"CURRENT", 0}, {"ORIGINAL", 1}, {"CUSTOM", 2}};

using V = Vocabulary;

// Indexed by the enumeration.
constexpr KeywordVocabulary kVocabularies[] = {
    {V::DdsLoadAs, kDdsLoadAs, true},
    {V::RawLoadAs, kRawLoadAs, true},
    {V::FrameLoading, kFrameLoading, true},
    {V::ToneMapping, kToneMapping, true},
    {V::Compression, kCompression, true},
    {V::ColorTable, kColorTable, true},
    {V::ColorMode, kColorMode, true},
    {V::JpgChroma, kJpgChroma, true},
    {V::JpgSaveAs, kJpgSaveAs, true},
    {V::RotationType, kRotationType, true},
    {V::SizeUnit, kSizeUnit, true},
    {V::ResizeType, kResizeType, true},
    {V::ResizeAlgorithm, kResizeAlgorithm, true},
    {V::DitherAlgorithm, kDitherAlgorithm, true},
    {V::FrameType, kFrameType, false},
    {V::WatermarkType, kWatermarkType, false},
    {V::FontStyle, kFontStyle, true},
    {V::FontEffect, kFontEffect, true},
    {V::TextAlignment, kTextAlignment, true},
    {V::Boundary, kBoundary, true},
    {V::Position, kPosition, true},
    {V::SizeMode, kSizeMode, true},
    {V::FileTimestamp, kFileTimestamp, true},
};
// Ties the table length to kVocabularyCount, so adding an enumerator without a row, or a row
// without an enumerator, stops the build. It does not check row order; the vocabulary field in
// each row is what the tests compare against the index.
static_assert(std::size(kVocabularies) == kVocabularyCount);

}  // namespace

// Casting to size_t and checking against the table size makes any value past the last enumerator,
// such as 23 or 255, give nullptr instead of a read past the array.
const KeywordVocabulary* FindVocabulary(Vocabulary vocabulary) {
  const auto number = static_cast<size_t>(vocabulary);
  if (number >= std::size(kVocabularies)) return nullptr;
  return &kVocabularies[number];
}

int32_t ParseKeyword(Vocabulary vocabulary, std::string_view text) {
  const KeywordVocabulary* v = FindVocabulary(vocabulary);
  // Every table here starts with a value-0 word, so 0 as the no-match result equals each
  // vocabulary's first value; an unknown word such as "ZLIB" under Compression ends up as NONE.
  if (v == nullptr || !v->parsable) return 0;
  // The text is upper-cased once so the comparison ignores case; this works only because every
  // table name is stored in upper case.
  std::string upper = AsciiUpper(text);
  for (const Keyword& k : v->keywords) {
    if (k.name == upper) return k.value;
  }
  return 0;
}

// Unlike ParseKeyword, this ignores parsable, so FrameType and WatermarkType still turn values
// into words. A value missing from the table, such as -1 or Compression 9, gives an empty string.
std::string KeywordName(Vocabulary vocabulary, int32_t value) {
  const KeywordVocabulary* v = FindVocabulary(vocabulary);
  if (v == nullptr) return {};
  for (const Keyword& k : v->keywords) {
    if (k.value == value) return std::string(k.name);
  }
  return {};
}

}  // namespace rondix
