/*
 * Builds the two warning lines the options can give: one for a keyword value outside the option's
 * offered words, one for a parameter that names no option. The keyword check trims and upper-cases
 * the value, compares it with OptionWords, and asks ParseKeyword which offered word it is taken
 * as. The nearest option is found by edit distance over every long and short name in OptionTable.
 */
#include "cli/option_warnings.h"

#include <algorithm>
#include <vector>

#include "cli/option_docs.h"
#include "core/keywords.h"
#include "core/text.h"

namespace rondix {
namespace {

// Levenshtein distance: insertions, deletions and substitutions of one letter.
size_t EditDistance(std::string_view a, std::string_view b) {
  // A single row of the distance table: row[j] is the distance from the first i letters of a to
  // the first j of b, starting as j insertions.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      // row[j] + 1 is a deletion, row[j - 1] + 1 an insertion, and diagonal a match or
      // substitution; "--UPDTE" against "--UPDATE" ends at 1.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string KeywordValueWarning(const OptionDef& def, std::string_view value) {
  if (def.kind != ValueKind::Keyword || !def.vocabulary) return {};
  const KeywordVocabulary* vocabulary = FindVocabulary(*def.vocabulary);
  if (vocabulary == nullptr || !vocabulary->parsable) return {};
  const std::string word = AsciiUpper(TrimBlanks(value));
  const std::vector<std::string_view> words = OptionWords(def);
  if (std::find(words.begin(), words.end(), word) != words.end()) return {};
  const int32_t taken = ParseKeyword(*def.vocabulary, word);
  std::string takenAs, list;
  for (const std::string_view w : words) {
    // takenAs is the first offered word that parses to the same number as the value; "RLE" for PNG
    // compression parses like ZLIB1.
    if (takenAs.empty() && ParseKeyword(*def.vocabulary, w) == taken) takenAs = w;
    list += (list.empty() ? "" : ", ") + std::string(w);
  }
  std::string line = AsciiLower(def.name) + "=" + std::string(value) + ": not one of its values";
  if (!takenAs.empty()) line += ", taken as " + takenAs;
  return line + "; it takes " + list;
}

std::string UnknownOptionWarning(std::string_view parameter, std::string_view name) {
  return std::string(parameter) + ": unknown option, ignored (the nearest is " +
         NearestOption(name) + ")";
}

std::string NearestOption(std::string_view name) {
  std::string_view nearest;
  size_t best = SIZE_MAX;
  for (const OptionDef& def : OptionTable()) {
    for (const std::string_view candidate : {def.name, def.shortName}) {
      if (candidate.empty()) continue;
      const size_t distance = EditDistance(name, candidate);
      // Strict less-than keeps the earliest candidate on a tie: table order, and the long name
      // before the short one in each row.
      if (distance < best) {
        best = distance;
        nearest = candidate;
      }
    }
  }
  return AsciiLower(nearest);
}

}  // namespace rondix
