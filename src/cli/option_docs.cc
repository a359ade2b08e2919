/*
 * Turns an option-table entry into its documentation: lower-cased long and short forms, a value
 * text, and a description. The value text is the option's keywords joined by '|', taken from its
 * own word list or else from its vocabulary; failing that, it is a value name or a letter for the
 * option's kind. The description is the option's help with its constant default appended. A
 * format's depth option without help gets a generated sentence listing the format's bit depths
 * instead.
 */
#include "cli/option_docs.h"

#include <cmath>
#include <cstdio>

#include "core/formats.h"
#include "core/keywords.h"
#include "core/settings_table.h"
#include "core/text.h"

namespace rondix {
namespace {

constexpr std::string_view kBppSuffix = "-BPP";

// "--PNG-BPP" -> "png" when the option sets a format's depth key.
std::string DepthFormat(const OptionDef& def) {
  // Only integer options whose names end in the upper-case suffix count. "--PNG-BPP" loses its two
  // leading dashes and the suffix, leaving "PNG", which is lowered to "png".
  if (def.kind != ValueKind::Integer || !def.name.ends_with(kBppSuffix)) return {};
  return AsciiLower(def.name.substr(2, def.name.size() - 2 - kBppSuffix.size()));
}

// Without a format record, the sentence ends after the automatic choice. One listed depth is
// joined with "or"; several are joined with "or one of" and ", ", so "8,24" ends the sentence with
// "or one of 8, 24."
std::string DepthSentence(const std::string& format) {
  const OutputFormat* record = FindOutputFormat(format);
  std::string text = "Bits per pixel of " + format + " output: 0 (automatic, the default)";
  if (record == nullptr) return text + " only.";
  const bool several = record->bitDepths.find(',') != std::string_view::npos;
  return text + (several ? " or one of " : " or ") + ReplaceAll(record->bitDepths, ",", ", ") + ".";
}

// %g keeps six significant digits and drops trailing zeros: 95 gives "95" and 1.5 gives "1.5".
std::string Number(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

// The command-line default of the option's setting, as the user would write it; empty when
// stating one would mislead (a flag, an option that also switches its step on, "now").
std::string DefaultText(const OptionDef& def, const std::vector<std::string_view>& words) {
  if (def.target != OptionTarget::Setting || def.kind == ValueKind::Flag ||
      !def.also.setting.empty())
    return {};
  const int index = def.setting.index();
  // A negative index means the option has no entry in the settings table.
  if (index < 0) return {};
  const SettingDef& setting = SettingDefs()[static_cast<size_t>(index)];
  // Only a constant default is stated; defaults from other rules give no text.
  if (setting.rule != DefaultRule::Constant) return {};
  switch (def.kind) {
    case ValueKind::Keyword:
      // The default is the first listed word that parses to the default number; when none does, no
      // default is shown.
      for (std::string_view word : words) {
        if (ParseKeyword(*def.vocabulary, word) == static_cast<int32_t>(setting.number))
          return std::string(word);
      }
      return {};
    case ValueKind::Integer:
    case ValueKind::Decimal: return Number(setting.number);
    case ValueKind::Text: return std::string(setting.text);
    case ValueKind::Flag: break;
  }
  return {};
}

// Flags take no value, and keyword options list their words instead, so both get an empty text.
std::string_view KindValue(ValueKind kind) {
  switch (kind) {
    case ValueKind::Integer: return "N";
    case ValueKind::Decimal: return "X";
    case ValueKind::Text: return "TEXT";
    case ValueKind::Flag:
    case ValueKind::Keyword: break;
  }
  return {};
}

}  // namespace

// A keyword option's own '|' list takes precedence over its vocabulary. Options of other kinds
// have no words.
std::vector<std::string_view> OptionWords(const OptionDef& def) {
  std::vector<std::string_view> words;
  if (def.kind != ValueKind::Keyword) return words;
  if (!def.words.empty()) {
    std::string_view rest = def.words;
    for (size_t bar; (bar = rest.find('|')) != std::string_view::npos; rest.remove_prefix(bar + 1))
      words.push_back(rest.substr(0, bar));
    words.push_back(rest);
    return words;
  }
  if (const KeywordVocabulary* vocabulary =
          def.vocabulary ? FindVocabulary(*def.vocabulary) : nullptr) {
    for (const Keyword& keyword : vocabulary->keywords) words.push_back(keyword.name);
  }
  return words;
}

// Depth options without help return early, so their generated sentence never gets a default
// appended. An option with neither help nor a depth gets an empty description.
OptionDoc DescribeOption(const OptionDef& def) {
  OptionDoc doc;
  doc.longForm = AsciiLower(def.name);
  doc.shortForm = AsciiLower(def.shortName);
  const std::vector<std::string_view> words = OptionWords(def);

  if (def.kind == ValueKind::Keyword) {
    doc.keywords = true;
    for (std::string_view word : words)
      doc.value += (doc.value.empty() ? "" : "|") + std::string(word);
  } else if (!def.valueName.empty()) {
    doc.value = def.valueName;
  } else {
    doc.value = KindValue(def.kind);
  }

  // Help text, when present, takes the place of the generated depth sentence.
  if (const std::string format = DepthFormat(def); !format.empty() && def.help.empty()) {
    doc.text = DepthSentence(format);
    return doc;
  }
  if (def.help.empty()) return doc;
  doc.text = def.help;
  // An integer setting whose constant is 95 adds " Default: 95." to its help.
  if (const std::string fallback = DefaultText(def, words); !fallback.empty())
    doc.text += " Default: " + fallback + ".";
  return doc;
}

}  // namespace rondix
