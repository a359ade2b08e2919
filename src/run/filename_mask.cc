/*
 * Builds output file names and watermark text by replacing the percent tokens of kMaskTokens with
 * values from a file's facts, the output extension and a local clock. ExpandFilenameMask and
 * ExpandWatermarkText walk the table in order and hand each token present to ReplaceMaskToken.
 * That function finds the token ignoring ASCII case, computes its value once and splices it in.
 * The case-changing tokens, and the filename mask's own lower-casing, go through a Unicode-aware
 * case change when a UTF-8 locale can be made.
 */
#include "run/filename_mask.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "core/text.h"
#include "platform/clock.h"

namespace rondix {
namespace {

// Case-insensitive lookup in kMaskTokens; it returns null for a token not in the table, which the
// caller treats as leaving the text alone.
const MaskToken* FindMaskToken(std::string_view token) {
  for (const MaskToken& t : kMaskTokens) {
    if (EqualsNoCase(t.token, token)) return &t;
  }
  return nullptr;
}

// Encodes one code point in one to four bytes; for example U+00C9 gives 0xC3 (0xC0 | 0xC9 >> 6)
// and 0x89 (0x80 | 0x09).
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Upper or lower case by character, not only for ASCII letters: "Été" in upper case is
// "ÉTÉ". Bytes that are not valid UTF-8 pass unchanged. Without a UTF-8 locale only ASCII
// letters change.
std::string ChangeCase(std::string_view s, bool upper) {
  // Created on first use and kept for the process; a failed newlocale returns the zero locale,
  // which selects the ASCII-only path.
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  if (utf8 == locale_t{}) return upper ? AsciiUpper(s) : AsciiLower(s);
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    char32_t code = 0;
    const size_t length = DecodeUtf8(s, i, code);
    // A length of zero marks an invalid sequence: that one byte is copied and decoding resumes at
    // the next byte.
    if (length == 0) {
      out += s[i++];
      continue;
    }
    const wint_t mapped = upper ? towupper_l(static_cast<wint_t>(code), utf8)
                                : towlower_l(static_cast<wint_t>(code), utf8);
    AppendUtf8(out, static_cast<char32_t>(mapped));
    i += length;
  }
  return out;
}

std::string Upper(std::string_view s) { return ChangeCase(s, true); }
std::string Lower(std::string_view s) { return ChangeCase(s, false); }

// First character upper, the rest lower.
std::string TitleCase(std::string_view s) {
  if (s.empty()) return {};
  char32_t code = 0;
  // An invalid first byte still counts as one, so it passes through Upper unchanged and only the
  // rest is lowered; "sUNSET" gives "S" + "unset".
  const size_t first = std::max<size_t>(DecodeUtf8(s, 0, code), 1);
  return Upper(s.substr(0, first)) + Lower(s.substr(first));
}

// Right-aligned in five characters padded with "0"; longer values keep their first five.
std::string FiveDigits(int32_t value) {
  // 42 becomes "00042", and 1234567 becomes "12345".
  std::string digits = std::to_string(value);
  if (digits.size() > 5) return digits.substr(0, 5);
  return std::string(5 - digits.size(), '0') + digits;
}

std::string TwoDigits(int value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", value);
  return buf;
}

// Local seconds count as if they were UTC, so gmtime gives the local fields.
std::tm LocalParts(const LocalClock& now) {
  const std::time_t t = static_cast<std::time_t>(LocalNow(now));
  std::tm parts{};
  gmtime_r(&t, &parts);
  return parts;
}

std::string TokenValue(MaskValue value, const FileFacts& file, std::string_view extension,
                       const LocalClock& now) {
  switch (value) {
    case MaskValue::FileName: return BaseName(file.inputPath);
    case MaskValue::FileNameUpper: return Upper(BaseName(file.inputPath));
    case MaskValue::FileNameLower: return Lower(BaseName(file.inputPath));
    case MaskValue::FileNameTitle: return TitleCase(BaseName(file.inputPath));
    case MaskValue::Ext: return std::string(extension);
    case MaskValue::ExtUpper: return Upper(extension);
    case MaskValue::ExtTitle: return TitleCase(extension);
    case MaskValue::Year: {
      char buf[16];
      // tm_year counts from 1900 and tm_mon from 0, hence the additions here and for the month.
      std::snprintf(buf, sizeof buf, "%04d", LocalParts(now).tm_year + 1900);
      return buf;
    }
    case MaskValue::Month: return TwoDigits(LocalParts(now).tm_mon + 1);
    case MaskValue::Day: return TwoDigits(LocalParts(now).tm_mday);
    case MaskValue::Hour: return TwoDigits(LocalParts(now).tm_hour);
    case MaskValue::Minute: return TwoDigits(LocalParts(now).tm_min);
    case MaskValue::Second: return TwoDigits(LocalParts(now).tm_sec);
    case MaskValue::Bpp: return std::to_string(file.targetBitsPerPixel);
    case MaskValue::Width: return std::to_string(file.finalWidth);
    case MaskValue::Height: return std::to_string(file.finalHeight);
    case MaskValue::Random: return FiveDigits(file.randomValue);
    case MaskValue::Counter: return FiveDigits(file.counter);
  }
  // Reached only for a value outside the enumerators.
  return {};
}

}  // namespace

std::string BaseName(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  // Only the last dot goes, so ".tga" gives "" and "name." gives "name".
  if (!name.empty() && dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

std::string ReplaceMaskToken(std::string_view text, std::string_view token, const FileFacts& file,
                             std::string_view extension, const LocalClock& now) {
  const MaskToken* entry = FindMaskToken(token);
  if (entry == nullptr) return std::string(text);
  // Positions found in this ASCII-lowered copy are used on the original text, so both must have
  // the same byte length.
  const std::string lowerText = AsciiLower(text);
  size_t at = lowerText.find(entry->token);
  if (at == std::string::npos) return std::string(text);

  // Computed once for all occurrences, so a date token reads the clock once per call however often
  // it appears.
  const std::string value = TokenValue(entry->value, file, extension, now);
  std::string out;
  size_t from = 0;
  while (at != std::string::npos) {
    out.append(text.substr(from, at - from)).append(value);
    from = at + entry->token.size();
    // The search resumes after the replaced token in the lowered copy of the original, never
    // inside an inserted value.
    at = lowerText.find(entry->token, from);
  }
  out.append(text.substr(from));
  return out;
}

std::string ExpandFilenameMask(std::string_view mask, const FileFacts& file,
                               std::string_view extension, const LocalClock& clock) {
  std::string name = Lower(mask);
  if (name.empty()) name = kDefaultFilenameMask;
  for (const MaskToken& t : kMaskTokens) {
    // Exact match: the mask is lower case, but values brought in keep their own case.
    if (name.find(t.token) != std::string::npos) {
      name = ReplaceMaskToken(name, t.token, file, extension, clock);
    }
  }
  return name;
}

std::string ExpandWatermarkText(std::string_view text, const FileFacts& file,
                                std::string_view extension, const LocalClock& clock) {
  const std::string lower = AsciiLower(text);
  // Fewer than two "%" cannot hold a token, so such text is returned without scanning.
  if (std::count(lower.begin(), lower.end(), '%') < 2) return std::string(text);
  std::string out(text);
  for (const MaskToken& t : kMaskTokens) {
    // Tested against the text as written rather than `out`, so a token that only a value brought
    // in is left in place.
    if (lower.find(t.token) != std::string::npos) {
      out = ReplaceMaskToken(out, t.token, file, extension, clock);
    }
  }
  return out;
}

}  // namespace rondix
