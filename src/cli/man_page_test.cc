/*
 * Checks RoffText on sample texts, and checks that the full page gives every option of the option
 * table exactly one .TP entry whose heading carries its long form.
 */
#include "cli/man_page.h"

#include <gtest/gtest.h>

#include "cli/option_docs.h"
#include "cli/option_table.h"

namespace rondix {
namespace {

TEST(ManPageTest, RoffText) {
  struct Case {
    std::string_view text, roff;
  } cases[] = {
      {"--wm-text=a-b", "\\-\\-wm\\-text=a\\-b"},  // an option is copied as typed
      {"(-i) and \"-50\"", "(\\-i) and \"\\-50\""},
      {"colour-corrected", "colour-corrected"},  // a hyphenated word stays one
      {"C:\\path", "C:\\epath"},
      {".hidden", "\\&.hidden"},
      {"a\n'b", "a\n\\&'b"},
      {"a.b 'c'", "a.b 'c'"},
  };
  // The text itself labels a failing case.
  for (const Case& c : cases) EXPECT_EQ(RoffText(c.text), c.roff) << c.text;
}

TEST(ManPageTest, EveryOptionHasOneEntry) {
  const std::string page = ManPage();
  ASSERT_TRUE(page.starts_with(".TH RONDIX 1 "));
  for (const OptionDef& def : OptionTable()) {
    // The name is built the way OptionHeading writes it, escaped and in bold, so it can match the
    // text as it appears in a heading.
    const std::string name = "\\fB" + RoffText(DescribeOption(def).longForm) + "\\fR";
    int entries = 0;
    // Scans every .TP entry; the heading is the line that follows ".TP\n", up to its newline.
    for (size_t at = 0; (at = page.find(".TP\n", at)) != std::string::npos; ++at) {
      const size_t end = page.find('\n', at + 4);
      const std::string heading = page.substr(at + 4, end - at - 4);
      // A hit counts only when the long form ends the heading or is followed by '=' and its value.
      const size_t hit = heading.find(name);
      // The long form ends the heading or is followed by its value.
      if (hit != std::string::npos &&
          (hit + name.size() == heading.size() || heading[hit + name.size()] == '='))
        ++entries;
    }
    EXPECT_EQ(entries, 1) << def.name;
  }
}

}  // namespace
}  // namespace rondix
