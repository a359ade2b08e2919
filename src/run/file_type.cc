/*
 * Names a file by its first bytes. Each kFileSignatures pattern is two-digit hex bytes separated
 * by spaces, with ".." matching any byte, and a compile-time check keeps the table parseable and
 * grouped by ascending first byte. IdentifyFileType reads the start of the file once and scans
 * every entry, keeping the name of the last one that matches, so a more specific entry placed
 * after a general one of its group wins.
 */
#include "run/file_type.h"

#include <cstdio>

#include "core/text.h"
#include "platform/regular_file.h"

namespace rondix {
namespace {

// Byte `i` of a pattern: 0..255, or -1 for "..".
constexpr int PatternByte(std::string_view pattern, size_t i) {
  // Byte i sits at characters 3i and 3i+1, so in "FF .. D8" byte 1 is the wildcard and byte 2 is
  // 0xD8.
  const char high = pattern[3 * i];
  const char low = pattern[3 * i + 1];
  if (high == '.' && low == '.') return -1;
  return HexDigitValue(high) * 16 + HexDigitValue(low);
}

// A pattern of n bytes is 3n-1 characters long, so "FF D8" (5 characters) gives (5+1)/3 = 2 bytes.
constexpr size_t PatternLength(std::string_view pattern) { return (pattern.size() + 1) / 3; }

constexpr bool WellFormed(std::string_view pattern) {
  if (pattern.size() % 3 != 2) return false;
  for (size_t i = 0; i < PatternLength(pattern); ++i) {
    const char high = pattern[3 * i];
    const char low = pattern[3 * i + 1];
    const bool wildcard = high == '.' && low == '.';
    if (!wildcard && (HexDigitValue(high) < 0 || HexDigitValue(low) < 0)) return false;
    // Each byte after the first must be preceded by exactly one space.
    if (i > 0 && pattern[3 * i - 1] != ' ') return false;
  }
  return true;
}

// Every pattern parses, names its first byte and fits in the compared bytes, and the groups
// are contiguous in ascending order: scanning the whole table then equals scanning a group.
constexpr bool TableIsSound() {
  int previousFirst = -1;
  for (const FileSignature& entry : kFileSignatures) {
    if (!WellFormed(entry.pattern) || PatternLength(entry.pattern) > 16) return false;
    const int first = PatternByte(entry.pattern, 0);
    // A wildcard first byte (-1) is refused, and so is a first byte lower than the previous
    // entry's, which would break the ascending groups.
    if (first < 0 || first < previousFirst) return false;
    previousFirst = first;
  }
  return true;
}
static_assert(TableIsSound());

}  // namespace

bool MatchesSignature(std::string_view pattern, const unsigned char* bytes) {
  for (size_t i = 0; i < PatternLength(pattern); ++i) {
    const int expected = PatternByte(pattern, i);
    // Reads PatternLength(pattern) bytes of `bytes`, which must hold at least that many.
    if (expected >= 0 && bytes[i] != expected) return false;
  }
  return true;
}

std::string IdentifyFileType(const std::string& path) {
  std::string result(kUnrecognizedFileType);
  std::FILE* file = OpenRegularFile(path);
  if (!file) return result;
  // Zero-filled, so a file shorter than the buffer is compared as if padded with zero bytes.
  unsigned char bytes[kSignatureBytes] = {};
  const size_t count = std::fread(bytes, 1, sizeof bytes, file);
  std::fclose(file);
  if (count == 0) return result;
  for (const FileSignature& entry : kFileSignatures) {
    // There is no break, so the last matching entry names the file.
    if (MatchesSignature(entry.pattern, bytes)) result = entry.name;
  }
  return result;
}

}  // namespace rondix
