// Warnings for what the options let pass without a word: a keyword value that is none of the
// option's words (it is taken as the vocabulary gives it, usually its first word) and a
// parameter that looks like an option but names none (it is ignored). Neither changes what
// the run does; each gets one line on standard error.
#pragma once
#include <string>
#include <string_view>

#include "cli/option_table.h"

namespace rondix {

// Empty when `value` is one of the keyword option's words; otherwise
// "--png-compression=ZLIB7: not one of its values, taken as NONE; it takes NONE, ZLIB1, ..."
std::string KeywordValueWarning(const OptionDef& def, std::string_view value);

// For `parameter` (as typed; its name upper-cased in `name`, as OptionName gives it), which
// names no option: "--updte: unknown option, ignored (the nearest is --update)".
std::string UnknownOptionWarning(std::string_view parameter, std::string_view name);

// The option, long or short, whose name is the fewest single-letter edits away from `name`
// (upper case), in lower case as the documentation writes it.
std::string NearestOption(std::string_view name);

}  // namespace rondix
