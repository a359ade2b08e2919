#include "run/run_report.h"

#include <gtest/gtest.h>

#include <string>

#include "support/tga_writer.h"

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

using fixture::ReadAll;

FileOutcome Settled(const std::string& input, bool written) {
  FileOutcome file;
  file.facts.inputPath = input;
  file.written = written;
  if (!written) file.reason = "not a valid TGA file";
  return file;
}

// A stopped run's record names every file it did not get to, as shown and in the run's
// order, and its totals count them; nothing is recorded after that, and the report file is
// in place.
TEST(RunReportTest, AStoppedRunEndsItsRecordWithTheFilesItSkipped) {
  fixture::ScratchFolder scratch;
  const InputList inputs{{"/abs/a.tga", {"", "in/a.tga"}},
                         {"/abs/b.tga", {"", "in/b.tga"}},
                         {"/abs/c.tga", {}},
                         {"/abs/d.tga", {"", "in/d.tga"}}};
  RunReport record(inputs, false);
  ASSERT_TRUE(record.Open(scratch.File("run.jsonl")));
  RunTally tally{.total = 4, .settled = 1, .written = 0, .failed = 1};
  record.File(Settled("in/a.tga", false), tally);
  tally = {.total = 4, .settled = 2, .written = 1, .failed = 1};
  record.File(Settled("in/b.tga", true), tally);
  ASSERT_TRUE(record.Stop());
  record.File(Settled("/abs/c.tga", true), tally);  // the run went on a moment: not recorded
  EXPECT_TRUE(record.End(tally));

  const std::string text = ReadAll(scratch.File("run.jsonl"));
  const std::string skipped = "\"status\":\"skipped\",\"reason\":\"the run was stopped\"";
  EXPECT_NE(text.find("{\"input\":\"/abs/c.tga\",\"output\":\"\"," + skipped), std::string::npos)
      << text;
  EXPECT_NE(text.find("{\"input\":\"in/d.tga\",\"output\":\"\"," + skipped), std::string::npos)
      << text;
  EXPECT_LT(text.find("in/b.tga"), text.find("/abs/c.tga"));
  EXPECT_LT(text.find("/abs/c.tga"), text.find("in/d.tga"));
  EXPECT_EQ(text.substr(text.rfind('{')),
            "{\"totals\":true,\"files\":4,\"converted\":1,\"failed\":1,\"up_to_date\":0,"
            "\"skipped\":2}\n");
  size_t lines = 0;
  for (char c : text) lines += c == '\n';
  EXPECT_EQ(lines, 5u);
}

}  // namespace
}  // namespace rondix
