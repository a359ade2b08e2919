/*
 * Table-driven check of ParseInputList. Each case gives the list bytes, the separator mode, and
 * the expected names and refused lines as plain (text, line) pairs. The results are flattened into
 * the same pair vectors, so one EXPECT_EQ compares a whole list at once and prints the case's
 * description on failure.
 */
#include "core/input_list_file.h"

#include <gtest/gtest.h>

namespace rondix {
namespace {

TEST(InputListFile, NamesAndRefusedLinesWithTheirNumbers) {
  using Named = std::pair<std::string, int64_t>;
  struct Case {
    const char* what;
    std::string bytes;
    bool nul;
    std::vector<Named> names;
    std::vector<std::pair<int64_t, std::string>> problems;
  };
  // Cases with zero bytes are built as std::string(pointer, length), because a plain literal
  // conversion stops at the first zero byte; for example "a.tga\0\0b.tga" is 12 bytes (5 + 1 + 1 +
  // 5). The byte cases expect every name back byte for byte, so the parser must not validate or
  // repair UTF-8.
  const Case cases[] = {
      {"lines, the last without an end",
       "a.tga\nsub dir/b.tga\r\nc.tga",
       false,
       {{"a.tga", 1}, {"sub dir/b.tga", 2}, {"c.tga", 3}},
       {}},
      {"an empty line",
       "a.tga\n\nb.tga\n",
       false,
       {{"a.tga", 1}, {"b.tga", 3}},
       {{2, "empty line"}}},
      {"names with new lines, NUL-separated",
       std::string("a\nb.tga\0-x.tga\0", 15),
       true,
       {{"a\nb.tga", 1}, {"-x.tga", 2}},
       {}},
      {"an empty name, NUL-separated",
       std::string("a.tga\0\0b.tga", 12),
       true,
       {{"a.tga", 1}, {"b.tga", 3}},
       {{2, "empty line"}}},
      {"a zero byte inside a line",
       std::string("a.tga\nb\0c.tga\n", 14),
       false,
       {{"a.tga", 1}},
       {{2, "zero byte in a line"}}},
      {"names are bytes: not UTF-8, surrogates, overlong forms, a cut sequence",
       "ok-\xC3\xA9.tga\nodd-\xE9.tga\n\xED\xA0\x80.tga\n\xC0\xAF\n\xF0\x9F\x98",
       false,
       {{"ok-\xC3\xA9.tga", 1},
        {"odd-\xE9.tga", 2},
        {"\xED\xA0\x80.tga", 3},
        {"\xC0\xAF", 4},
        {"\xF0\x9F\x98", 5}},
       {}},
      {"not UTF-8, NUL-separated, a new line kept",
       std::string("\xFF\xFE\n.tga\0", 8),
       true,
       {{"\xFF\xFE\n.tga", 1}},
       {}},
      {"nothing at all", "", false, {}, {}},
  };
  for (const Case& c : cases) {
    const InputListNames got = ParseInputList(c.bytes, c.nul);
    std::vector<Named> names;
    for (const InputListName& n : got.names) names.emplace_back(n.name, n.line);
    EXPECT_EQ(names, c.names) << c.what;
    std::vector<std::pair<int64_t, std::string>> problems;
    for (const InputListProblem& p : got.problems) problems.emplace_back(p.line, p.reason);
    EXPECT_EQ(problems, c.problems) << c.what;
  }
}

}  // namespace
}  // namespace rondix
