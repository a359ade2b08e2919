#include "run/run_report.h"

#include <gtest/gtest.h>

namespace rondix {
namespace {

// The fields a record gives a path: the text always, the hexadecimal only for a name the text
// cannot hold, and then exactly its bytes.
TEST(RunReportTest, PathsThatAreNotUtf8AlsoGiveTheirBytes) {
  struct Case {
    const char* what;
    std::string input, output;
    std::string fields;  // the start of the record
  };
  const Case cases[] = {
      {"UTF-8", "in/caf\xC3\xA9.tga", "/out/caf\xC3\xA9.png",
       "{\"input\":\"in/caf\xC3\xA9.tga\",\"output\":\"/out/caf\xC3\xA9.png\",\"status\""},
      {"quotes and control characters are escaped, not hexadecimal", "a\"b\\\n.tga", "",
       "{\"input\":\"a\\\"b\\\\\\u000a.tga\",\"output\":\"\",\"status\""},
      {"Latin-1, failed: no output", "in/caf\xE9.tga", "",
       "{\"input\":\"in/caf\xEF\xBF\xBD.tga\",\"input_hex\":\"696e2f636166e92e746761\","
       "\"output\":\"\",\"status\""},
      {"both paths, every byte value's case", "\xFF\x80\x0A\x7F", "/o/\xC0\xAF",
       "{\"input\":\"\xEF\xBF\xBD\xEF\xBF\xBD\\u000a\x7F\",\"input_hex\":\"ff800a7f\","
       "\"output\":\"/o/\xEF\xBF\xBD\xEF\xBF\xBD\",\"output_hex\":\"2f6f2fc0af\",\"status\""},
  };
  for (const Case& c : cases) {
    FileOutcome file;
    file.facts.inputPath = c.input;
    file.facts.outputPath = c.output;
    EXPECT_TRUE(ReportLine(file).starts_with(c.fields)) << c.what << ": " << ReportLine(file);
  }
}

}  // namespace
}  // namespace rondix
