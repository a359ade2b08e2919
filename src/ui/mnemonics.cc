/*
 * Picks a keyboard mnemonic for a menu text by scanning only the label before any tab, word starts
 * first and then any letter or digit. Letters that the shared MnemonicLetters has already recorded
 * are skipped. The result has "&" inserted before the chosen character and every "&" of the text
 * doubled.
 */
#include "ui/mnemonics.h"

namespace rondix {
namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool Candidate(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string WithMnemonic(std::string_view text, MnemonicLetters& letters) {
  const std::string_view label = text.substr(0, text.find('\t'));
  const auto free = [&](size_t i) {
    return Candidate(label[i]) && letters.used.find(Lower(label[i])) == std::string::npos;
  };
  size_t chosen = std::string_view::npos;
  // Word starts first: "Add Input &Folder..." reads better than "A&dd Input Folder...".
  for (size_t i = 0; i < label.size() && chosen == std::string_view::npos; ++i) {
    const bool wordStart = i == 0 || label[i - 1] == ' ';
    if (wordStart && free(i)) chosen = i;
  }
  for (size_t i = 0; i < label.size() && chosen == std::string_view::npos; ++i) {
    if (free(i)) chosen = i;
  }
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i == chosen) {
      out += '&';
      // The letter is recorded in lower case, so "Send" then "send" gives "s&end".
      letters.used += Lower(text[i]);
    }
    if (text[i] == '&') out += '&';
    out += text[i];
  }
  return out;
}

}  // namespace rondix
