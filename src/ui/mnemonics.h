// Keyboard mnemonics for menu texts ("&File"): Alt and the underlined letter open a menu,
// the letter alone picks an item of an open menu.
#pragma once
#include <string>
#include <string_view>

namespace rondix {

// Letters already taken in one menu (or the menu bar), ASCII lower case.
struct MnemonicLetters {
  std::string used;
};

// `text` with "&" before its mnemonic and every "&" of its own doubled. The mnemonic is the
// first word's first letter not taken yet, else any later letter or digit not taken yet,
// else none. Only the part before a tab (the shortcut text) is looked at.
std::string WithMnemonic(std::string_view text, MnemonicLetters& letters);

}  // namespace rondix
