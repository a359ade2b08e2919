#include "ui/mnemonics.h"

#include <gtest/gtest.h>

#include <vector>

namespace rondix {
namespace {

TEST(WithMnemonic, WordStartsFirstThenAnyFreeLetterOncePerMenu) {
  struct Case {
    std::vector<const char*> texts;
    std::vector<const char*> marked;
  } cases[] = {
      {{"File", "Converter", "Help"}, {"&File", "&Converter", "&Help"}},
      {{"New\tCtrl+N", "Add Input File...", "Add Input Folder...", "Select Output Folder...",
        "Exit\tAlt+X"},
       {"&New\tCtrl+N", "&Add Input File...", "Add &Input Folder...", "&Select Output Folder...",
        "&Exit\tAlt+X"}},
      // Case counts as the same letter; a text's own "&" is doubled; the shortcut text after
      // the tab is not looked at.
      {{"Send", "send", "SEND"}, {"&Send", "s&end", "SE&ND"}},
      {{"R&D", "ab", "ba", "--"}, {"&R&&D", "&ab", "&ba", "--"}},
      {{"x\ty", "y"}, {"&x\ty", "&y"}},
  };
  for (const Case& c : cases) {
    MnemonicLetters letters;
    for (size_t i = 0; i < c.texts.size(); ++i) {
      EXPECT_EQ(WithMnemonic(c.texts[i], letters), c.marked[i]) << c.texts[i];
    }
  }
}

}  // namespace
}  // namespace rondix
