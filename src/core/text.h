// Small text helpers shared by every layer.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace rondix {

std::string AsciiLower(std::string_view s);
std::string AsciiUpper(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);
// Removes blanks and tabs at both ends.
std::string_view TrimBlanks(std::string_view s);
// Splits at every separator; an empty text gives one empty piece.
std::vector<std::string> Split(std::string_view s, char separator);
// Replaces every occurrence of `from` (exact case) with `to`.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);
// The value of a hexadecimal digit of either case; -1 for any other character.
constexpr int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The folder holding `path` (a file's, or a folder's with or without its ending "/"), ending
// with "/"; empty when the path names none.
std::string FolderAbove(std::string_view path);

// Length of the valid UTF-8 character at s[i] and its code point; 0 when the bytes there
// are not one (file names on Linux may hold any bytes).
size_t DecodeUtf8(std::string_view s, size_t i, char32_t& code);

}  // namespace rondix
