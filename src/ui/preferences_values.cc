/*
 * Converts preference texts and settings to and from the values shown on screen. It covers
 * saturating integer and gamma parsing, gamma as hundredths and as text, one-line cleaning of free
 * text, hex colours and their labels, comma lists, font style codes, and the refresh and colour
 * correction checks. The functions keep no state, and ColorLabel reads the fixed table below.
 */
#include "ui/preferences_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/text.h"
#include "image/color_parse.h"

namespace rondix {
namespace {

// Hex codes must stay upper case, because ColorLabel compares the upper-cased input with them
// exactly. Each name is also looked up as a Preferences text.
constexpr NamedColor kNamedColors[] = {
    {"Black", "000000"},  {"Silver", "C0C0C0"}, {"Gray", "808080"},   {"White", "FFFFFF"},
    {"Maroon", "800000"}, {"Red", "FF0000"},    {"Purple", "800080"}, {"Fuchsia", "FF00FF"},
    {"Green", "008000"},  {"Lime", "00FF00"},   {"Olive", "808000"},  {"Yellow", "FFFF00"},
    {"Navy", "000080"},   {"Blue", "0000FF"},   {"Teal", "008080"},   {"Aqua", "00FFFF"},
    {"Orange", "FF8000"}, {"Brown", "804000"},  {"Violet", "8000FF"},
};

size_t SkipBlanks(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  return i;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Reads a sign and digits after leading blanks and ignores anything after them. No digits gives 0,
// and too many digits saturate instead of wrapping, so "99999999999" gives 2147483647.
int32_t LeadingInteger(std::string_view text) {
  size_t i = SkipBlanks(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  // One past int32 max, so that "-2147483648" negates to exactly the minimum.
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    value = std::min(value * 10 + (text[i] - '0'), kLimit);
  }
  if (negative) value = -value;
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// A blank text or a lone sign could still become a number while being typed; a lone minus counts
// only when allowMinus is set.
bool IsUnfinishedNumber(std::string_view text, bool allowMinus) {
  std::string_view rest = TrimBlanks(text);
  return rest.empty() || rest == "+" || (allowMinus && rest == "-");
}

// Returns the rounded hundredths of a decimal, so "1.234" gives 123, clamped to the range the
// tests fix at 1 to 999. Text without digits reads as 0 and clamps to 1.
int GammaHundredthsFromText(std::string_view text) {
  size_t i = SkipBlanks(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // Only the first few digits matter once the value is clamped to 9.99.
  double value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i)
    value = std::min(value * 10 + (text[i] - '0'), 1e6);
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    // Each fraction digit weighs a tenth of the one before: "0.004" adds 0.4 hundredths, which
    // rounds to 0 and clamps to 1.
    for (++i; i < text.size() && IsDigit(text[i]); ++i, scale /= 10)
      value += (text[i] - '0') * scale;
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp<double>(std::round(value * 100), kGammaMin, kGammaMax));
}

int GammaHundredths(float gamma) {
  // NaN and infinity give 1.00 rather than an end of the range.
  if (!std::isfinite(gamma)) return 100;
  return static_cast<int>(
      std::clamp<double>(std::round(double{gamma} * 100), kGammaMin, kGammaMax));
}

std::string GammaText(int hundredths) {
  char text[16];
  // Integer division and remainder split the value: 250 gives "2.50" and 1 gives "0.01".
  std::snprintf(text, sizeof text, "%d.%02d", hundredths / 100, hundredths % 100);
  return text;
}

// Removes every tab, carriage return and line feed, inside the text too, so the value stays on one
// line.
std::string CleanText(std::string_view text) {
  std::string cleaned;
  for (char c : TrimBlanks(text)) {
    if (c != '\t' && c != '\r' && c != '\n') cleaned.push_back(c);
  }
  // Blanks that stood before a removed line break would otherwise end the text.
  return std::string(TrimBlanks(cleaned));
}

std::string ColorHex(RGBQUAD color) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", color.rgbRed, color.rgbGreen, color.rgbBlue);
  return text;
}

std::string NormalizedColor(std::string_view text) { return ColorHex(ParseColor(text)); }

std::span<const NamedColor> NamedColors() { return kNamedColors; }

std::string ColorLabel(std::string_view hex, const StringTable& strings) {
  const std::string upper = AsciiUpper(hex);
  for (const NamedColor& named : kNamedColors) {
    if (named.hex == upper) return std::string(strings.GetText("Preferences", named.name));
  }
  // An unknown code gets the translated word for colour, then " #" and the upper-cased code.
  return std::string(strings.GetText("Preferences", "Color")) + " #" + upper;
}

std::vector<std::string> ListEntries(std::string_view list) {
  std::vector<std::string> entries;
  // Blank pieces are kept, so an empty list yields one empty entry.
  for (const std::string& piece : Split(list, ',')) entries.emplace_back(TrimBlanks(piece));
  return entries;
}

std::vector<std::string> FontEntries(std::string_view fonts) {
  std::vector<std::string> entries = ListEntries(fonts);
  std::erase_if(entries, [](const std::string& name) { return name.empty(); });
  return entries;
}

std::string AppendListEntry(std::string_view list, std::string_view entry) {
  if (list.empty()) return std::string(entry);
  return std::string(list) + "," + std::string(entry);
}

int FontStyleValue(int weight, bool italic, bool underline, bool strikeOut) {
  // Bold only at a weight of exactly 700; underline and strike-out produce values that
  // FontStylePosition does not list.
  return (weight == 700 ? 256 : 0) + (italic ? 512 : 0) + (underline ? 4 : 0) + (strikeOut ? 8 : 0);
}

int FontStylePosition(int styleValue) {
  constexpr int kStyleValues[] = {0, 256, 512, 768};  // Regular, Bold, Italic, Bold Italic
  for (int i = 0; i < 4; ++i) {
    if (kStyleValues[i] == styleValue) return i;
  }
  return -1;
}

int32_t RefreshRequestFor(int32_t oldSize, int32_t newSize, std::string_view oldTheme,
                          std::string_view newTheme) {
  // A theme change wins even when the size changed too; 2 means only the size changed.
  if (oldTheme != newTheme) return 1;
  if (oldSize != newSize) return 2;
  return 0;
}

bool NeedsColorCorrection(int32_t brightness, int32_t contrast, float gamma, int32_t invert) {
  // The comparison is exact, so a gamma of 1.01 already asks for correction, and invert counts
  // only when it is 1.
  return brightness != 0 || contrast != 0 || gamma != 1.0f || invert == 1;
}

}  // namespace rondix
