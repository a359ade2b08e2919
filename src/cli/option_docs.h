// What the reference documentation says about each command-line option: the value it
// takes, its sentences and its default. The sentences are written in the option's row;
// keyword words, defaults and bit depths are looked up in the keyword, setting and format
// tables, so the man page (tools/make_man) cannot drift from the options the program has.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "cli/option_table.h"

namespace rondix {

struct OptionDoc {
  std::string longForm;   // "--png-compression"
  std::string shortForm;  // "-i"; empty when the option has none
  std::string value;      // "NONE|ZLIB1|ZLIB6|ZLIB9", "FILE", "N"; empty for a flag
  bool keywords = false;  // `value` lists the words to choose from, "|" between them
  std::string text;       // sentences, ending with the default where one applies; empty
                          // when nothing is written for the option
};

OptionDoc DescribeOption(const OptionDef& def);

// The words of a keyword option worth offering: for a compression, only those its format
// knows; otherwise the whole vocabulary. Empty for other kinds.
std::vector<std::string_view> OptionWords(const OptionDef& def);

}  // namespace rondix
