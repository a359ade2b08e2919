#include "core/input_list_file.h"

#include <gtest/gtest.h>

namespace rondix {
namespace {

TEST(InputListFile, NamesAndRefusedLinesWithTheirNumbers) {
  struct Case {
    const char* what;
    std::string bytes;
    bool nul;
    std::vector<std::string> names;
    std::vector<std::pair<int64_t, std::string>> problems;
  };
  const Case cases[] = {
      {"lines, the last without an end",
       "a.tga\nsub dir/b.tga\r\nc.tga",
       false,
       {"a.tga", "sub dir/b.tga", "c.tga"},
       {}},
      {"an empty line", "a.tga\n\nb.tga\n", false, {"a.tga", "b.tga"}, {{2, "empty line"}}},
      {"names with new lines, NUL-separated",
       std::string("a\nb.tga\0-x.tga\0", 15),
       true,
       {"a\nb.tga", "-x.tga"},
       {}},
      {"a zero byte inside a line",
       std::string("a.tga\nb\0c.tga\n", 14),
       false,
       {"a.tga"},
       {{2, "zero byte in a line"}}},
      {"bytes that are not UTF-8",
       "ok-\xC3\xA9.tga\nbad-\xE9.tga\n\xED\xA0\x80.tga\n\xC0\xAF\n",
       false,
       {"ok-\xC3\xA9.tga"},
       {{2, "not UTF-8"}, {3, "not UTF-8"}, {4, "not UTF-8"}}},
      {"a cut sequence at the end", "a.tga\n\xF0\x9F\x98", false, {"a.tga"}, {{2, "not UTF-8"}}},
      {"nothing at all", "", false, {}, {}},
  };
  for (const Case& c : cases) {
    const InputListNames got = ParseInputList(c.bytes, c.nul);
    EXPECT_EQ(got.names, c.names) << c.what;
    std::vector<std::pair<int64_t, std::string>> problems;
    for (const InputListProblem& p : got.problems) problems.emplace_back(p.line, p.reason);
    EXPECT_EQ(problems, c.problems) << c.what;
  }
}

}  // namespace
}  // namespace rondix
