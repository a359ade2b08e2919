// The manual page rondix(1), in roff. tools/make_man writes it at build time, so every
// option of the option table is on it with its values and default.
#pragma once
#include <string>
#include <string_view>

namespace rondix {

std::string ManPage();

// Text made safe for roff: backslashes written as \e, the hyphens of option-like words
// ("--wm-text", "-100") as \- so that they can be copied, and a line that would begin with
// "." or "'" protected by \&.
std::string RoffText(std::string_view text);

}  // namespace rondix
