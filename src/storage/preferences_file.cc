/*
 * Holds a key file in memory as a vector of parsed lines and edits it there. Parse turns raw bytes
 * into Group, Comment and Key lines. SelectGroup picks a section by remembering its header index
 * or a pending name, and every read, write and key iteration works inside the range SectionRange
 * derives from that state. Writes change lines in place or insert them and set modified_, while
 * position_ tracks where the next comment goes. Close serializes the lines and passes them to
 * ReplaceFileContents only when the model was created or modified, then resets everything except
 * the error fields.
 */
#include "storage/preferences_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/text.h"
#include "platform/atomic_file.h"
#include "storage/selected_keys.h"

namespace rondix {
namespace {

// Serialize writes these bytes first, and Parse takes input that starts with them as UTF-8 and
// strips them.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

// Only space and tab count as blanks; other whitespace stays part of names and values.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Every byte is one ISO 8859-1 character; the upper half needs two bytes in UTF-8.
std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      // Example: byte 0xFF gives 0xC0 | 3 = 0xC3, then 0x80 | 0x3F = 0xBF.
      out += static_cast<char>(0xC0 | (b >> 6));
      out += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return out;
}

}  // namespace

// Reads an optional sign and then digits, stopping at the first non-digit, so "12abc" gives 12,
// "3.9" gives 3 and "0x10" gives 0.
int32_t ParseIntegerValue(std::string_view text) {
  text = TrimBlanks(text);
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t magnitude = 0;
  // The negative limit is 2147483648, one more than INT32_MAX, so "-2147483649" clamps to
  // 2147483648 and negates to exactly INT32_MIN.
  const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > limit) magnitude = limit;  // saturate; keeps the loop from overflowing
  }
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

// The three special spellings must match the whole trimmed text, so "Infinity" without a sign and
// "inf" fall through to the digit check and give 0.
float ParseFloatValue(std::string_view text) {
  text = TrimBlanks(text);
  if (EqualsNoCase(text, "+Infinity")) return std::numeric_limits<float>::infinity();
  if (EqualsNoCase(text, "-Infinity")) return -std::numeric_limits<float>::infinity();
  if (EqualsNoCase(text, "NaN")) return std::numeric_limits<float>::quiet_NaN();
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // Only a number may follow; from_chars alone would also take "inf" and "nan".
  if (text.empty() || !(text[0] == '.' || (text[0] >= '0' && text[0] <= '9'))) return 0;
  double value = 0;
  // from_chars parses the longest valid prefix, so "2.25xyz" yields 2.25; trailing text is not an
  // error.
  const std::errc error = std::from_chars(text.data(), text.data() + text.size(), value).ec;
  // On out-of-range, from_chars leaves value untouched, so the result is chosen here: "1e400"
  // becomes HUGE_VAL and "1e-400" becomes 0.
  if (error == std::errc::result_out_of_range) {
    // Too large or too small for a double: the digits before any exponent tell which.
    value = text[0] != '0' && text[0] != '.' ? HUGE_VAL : 0.0;
    size_t e = text.find_first_of("eE");
    if (e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-') value = 0.0;
  } else if (error != std::errc()) {
    value = 0;
  }
  // Doubles above the float range become infinity so the narrowing cast stays defined; "1e60"
  // parses as a finite double and ends here as +infinity.
  if (value > std::numeric_limits<float>::max()) value = HUGE_VAL;
  float result = static_cast<float>(value);
  // The sign was stripped before parsing, so "-1e400" returns negative infinity.
  return negative ? -result : result;
}

std::string FormatFloatValue(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "+Infinity" : "-Infinity";
  // to_chars, unlike printf, never uses the locale's decimal comma.
  char buffer[64];
  // Fixed notation with six decimals: 2.2f widens to a double slightly above 2.2 and rounds to
  // "2.200000". The largest float needs 47 characters with sign, so the buffer fits every finite
  // value.
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                    std::chars_format::fixed, 6);
  if (error != std::errc()) return "0.000000";
  return std::string(buffer, end);
}

PreferencesFile::~PreferencesFile() = default;

// Clears the model and flags but keeps refusal_ and writeError_, which callers read after a failed
// open or close.
void PreferencesFile::Reset() {
  lines_.clear();
  group_.reset();
  pending_.reset();
  position_.reset();
  key_.reset();
  nextKey_ = 0;
  path_.clear();
  open_ = created_ = writable_ = modified_ = false;
}

// Rebuilds lines_ and resets section and iteration state; path_ and the open flags are left as
// they are.
void PreferencesFile::Parse(std::string_view bytes) {
  std::string text;
  // Only input that starts with the mark is taken as UTF-8; anything else is converted byte by
  // byte, so UTF-8 without the mark turns each non-ASCII byte into two.
  if (bytes.size() > 2 && bytes.substr(0, 3) == kByteOrderMark) {
    text = bytes.substr(3);
  } else {
    text = Latin1ToUtf8(bytes);
  }
  lines_.clear();
  group_.reset();
  pending_.reset();
  position_.reset();
  key_.reset();
  nextKey_ = 0;

  size_t start = 0;
  // The <= lets a last line without a line end be read. CR LF yields an empty piece between the
  // two characters, which the empty-line check skips.
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string_view line = std::string_view(text).substr(start, end - start);
    start = end + 1;
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    if (line.empty()) continue;
    if (line.front() == ';') {
      line.remove_prefix(1);
      // Only one blank after the semicolon is dropped, matching the "; " that Serialize writes, so
      // comments round-trip unchanged.
      if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
      lines_.push_back({LineKind::Comment, std::string(line), {}});
    } else if (line.front() == '[') {
      line.remove_prefix(1);
      // The name runs to the first ']' or to the line end when there is none; text after the
      // bracket is dropped, and blanks inside it stay part of the name.
      lines_.push_back({LineKind::Group, std::string(line.substr(0, line.find(']'))), {}});
    } else {
      // Splits at the first '=' only, so "k = a = b" has the value "a = b"; a line without '='
      // becomes a key with an empty value.
      size_t equals = line.find('=');
      std::string_view name = line.substr(0, equals);
      std::string_view value =
          equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1);
      while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
      while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
      // Trailing blanks of the value are kept here and trimmed when read.
      lines_.push_back({LineKind::Key, std::string(name), std::string(value)});
    }
  }
}

bool PreferencesFile::OpenForReading(const std::string& path) {
  Reset();
  std::string bytes;
  refusal_ = ReadRegularFile(path, kMaxKeyFileBytes, bytes);
  if (refusal_) return false;
  Parse(bytes);
  path_ = path;
  open_ = true;
  // Recorded now so that Close fails with EACCES instead of trying to write a file it may not
  // change.
  writable_ = access(path.c_str(), W_OK) == 0;
  return true;
}

bool PreferencesFile::CreateForWriting(const std::string& path) {
  Reset();
  if (path.empty()) return false;
  // Prove that the file can be replaced without touching the old one, which is only
  // replaced once the whole new text has been written.
  if (FileReplacement probe(path); !probe.ok()) {
    // Kept for writeError(); the model stays reset and closed.
    writeError_ = probe.error();
    return false;
  }
  path_ = path;
  open_ = created_ = writable_ = true;
  return true;
}

void PreferencesFile::SelectGroup(std::string_view name) {
  key_.reset();
  // Moving the cursor to the end makes NextKey return false until ExamineKeys is called for this
  // section.
  nextKey_ = lines_.size();
  pending_.reset();
  if (name.empty()) {
    group_.reset();
    position_.reset();
    return;
  }
  // Searches from the top, so when several sections share a name only the first is ever used.
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == LineKind::Group && EqualsNoCase(lines_[i].name, name)) {
      group_ = i;
      position_ = i;
      return;
    }
  }
  // No header is added yet: reads see an empty section, and the first write appends the header.
  pending_ = std::string(name);
}

std::pair<size_t, size_t> PreferencesFile::SectionRange() const {
  // A pending group has no lines. The empty range sits at the end, where CreatePendingGroup puts
  // its header.
  if (pending_) return {lines_.size(), lines_.size()};
  // Without a group, the section is the preamble before the first header.
  size_t begin = group_ ? *group_ + 1 : 0;
  size_t end = begin;
  while (end < lines_.size() && lines_[end].kind != LineKind::Group) ++end;
  return {begin, end};
}

const PreferencesFile::Line* PreferencesFile::FindKey(std::string_view key) const {
  auto [begin, end] = SectionRange();
  for (size_t i = begin; i < end; ++i) {
    if (lines_[i].kind == LineKind::Key && EqualsNoCase(lines_[i].name, key)) return &lines_[i];
  }
  return nullptr;
}

int32_t PreferencesFile::ReadInteger(std::string_view key, int32_t fallback) const {
  const Line* line = FindKey(key);
  // A present but non-numeric value parses as 0, not as fallback.
  return line ? ParseIntegerValue(line->value) : fallback;
}

std::string PreferencesFile::ReadText(std::string_view key, std::string_view fallback) const {
  const Line* line = FindKey(key);
  return std::string(line ? TrimBlanks(line->value) : fallback);
}

float PreferencesFile::ReadFloat(std::string_view key, float fallback) const {
  const Line* line = FindKey(key);
  return line ? ParseFloatValue(line->value) : fallback;
}

void PreferencesFile::InsertLine(size_t at, Line line) {
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
  // Keeps group_ on its header when a line goes in at or before it; position_ then marks the new
  // line for WriteComment.
  if (group_ && *group_ >= at) ++*group_;
  position_ = at;
  modified_ = true;
}

void PreferencesFile::CreatePendingGroup() {
  if (!pending_) return;
  std::string name = std::move(*pending_);
  pending_.reset();
  // Appended at the end, because SelectGroup found no section with this name.
  lines_.push_back({LineKind::Group, std::move(name), {}});
  group_ = lines_.size() - 1;
  // A comment written right after selecting the group lands directly below the header.
  position_ = group_;
  modified_ = true;
}

void PreferencesFile::WriteValue(std::string_view key, std::string value) {
  CreatePendingGroup();
  auto [begin, end] = SectionRange();
  for (size_t i = begin; i < end; ++i) {
    if (lines_[i].kind == LineKind::Key && EqualsNoCase(lines_[i].name, key)) {
      // Only the value is replaced, so the key keeps its stored spelling and case.
      lines_[i].value = std::move(value);
      position_ = i;
      modified_ = true;
      return;
    }
  }
  // end is the next header or the end of the file, so the key goes after the section's last line,
  // comments included.
  InsertLine(end, {LineKind::Key, std::string(key), std::move(value)});
}

void PreferencesFile::WriteInteger(std::string_view key, int32_t value) {
  WriteValue(key, std::to_string(value));
}

void PreferencesFile::WriteText(std::string_view key, std::string_view value) {
  WriteValue(key, std::string(value));
}

void PreferencesFile::WriteFloat(std::string_view key, float value) {
  WriteValue(key, FormatFloatValue(value));
}

void PreferencesFile::WriteComment(std::string_view text) {
  CreatePendingGroup();
  // Without a position, as in the preamble before any write, the comment becomes the very first
  // line.
  InsertLine(position_ ? *position_ + 1 : 0, {LineKind::Comment, std::string(text), {}});
}

void PreferencesFile::ExamineKeys() {
  key_.reset();
  nextKey_ = SectionRange().first;
}

bool PreferencesFile::NextKey() {
  key_.reset();
  size_t end = SectionRange().second;
  while (nextKey_ < end) {
    // The cursor moves past comments and past the found key, so each key line is reported once.
    size_t i = nextKey_++;
    if (lines_[i].kind == LineKind::Key) {
      key_ = i;
      return true;
    }
  }
  return false;
}

std::string PreferencesFile::KeyName() const { return key_ ? lines_[*key_].name : std::string(); }

std::string PreferencesFile::KeyValue() const {
  return key_ ? std::string(TrimBlanks(lines_[*key_].value)) : std::string();
}

std::string PreferencesFile::Serialize() const {
  // The mark is followed by an empty line, so even an empty model serializes to the mark plus one
  // CR LF.
  std::string out(kByteOrderMark);
  out += kLineEnd;
  for (const Line& line : lines_) {
    switch (line.kind) {
      case LineKind::Group: out += "[" + line.name + "]"; break;
      case LineKind::Comment: out += "; " + line.name; break;
      case LineKind::Key: out += line.name + " = " + line.value; break;
    }
    out += kLineEnd;
  }
  return out;
}

bool PreferencesFile::Close() {
  bool ok = true;
  int error = 0;
  // Only a model opened by OpenForReading or CreateForWriting is written, and only if it was
  // created or edited. A model filled by Parse alone writes nothing and returns true.
  if (open_ && (created_ || modified_)) {
    if (!writable_) {
      ok = false;
      error = EACCES;
    } else {
      ok = ReplaceFileContents(path_, Serialize(), &error);
    }
  }
  Reset();
  // Set after Reset, which does not touch it, so writeError() reports this Close; success clears
  // it to 0.
  writeError_ = ok ? 0 : error;
  return ok;
}

}  // namespace rondix
