// Lists of inputs (--files-from): names are bytes, a list may be a pipe or a device, and a
// bad line is named with its line number.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "console/console_fixture.h"
#include "console/run_files.h"

namespace rondix::console_test {
namespace {

namespace fs = std::filesystem;

class InputListsTest : public ConsoleTest {
 protected:
  void Pictures(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      fs::create_directories(fs::path(File(name)).parent_path());
      WritePicture(name);
    }
    fs::create_directories(File("out"));
  }
  void EmptyOut() {
    fs::remove_all(File("out"));
    fs::create_directories(File("out"));
  }
  // Runs with `input` on standard input.
  ProgramResult RunWithInput(const std::vector<std::string>& args, const std::string& input) {
    Program program(args, File(""), xdg_, /*holdInput=*/true);
    program.Send(input);
    return program.Finish();
  }
};

// The exact bytes of a recorded path: the hexadecimal when there is one, else the text.
std::string ExactPath(const QJsonObject& record, const QString& key) {
  if (record.contains(key + "_hex")) {
    return QByteArray::fromHex(record[key + "_hex"].toString().toLatin1()).toStdString();
  }
  return record[key].toString().toStdString();
}

// A name that is not UTF-8 is converted from a list as from -i: the same lines, the output
// beside the others, and a report that gives the name back byte for byte.
TEST_F(InputListsTest, ListNamesAreBytes) {
  const std::string odd = "in/odd-\xE9.tga", bom = "in/\xFF\xFE.tga", newline = "in/new\nline.tga";
  Pictures({odd, bom, newline, "in/plain.tga", "in/-dash.tga"});
  const std::string nul = odd + '\0' + newline + '\0' + "in/-dash.tga" + '\0';
  WriteText("lines.txt", odd + "\n" + "in/plain.tga\r\n" + bom + "\n");
  WriteText("nul.lst", nul);
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string input;  // on standard input
    std::set<std::string> listed;
    std::vector<std::string> tree;
  };
  const Case cases[] = {
      {"lines",
       {"--files-from=lines.txt"},
       "",
       {odd, "in/plain.tga", bom},
       {"odd-\xE9.png", "plain.png", "\xFF\xFE.png"}},
      {"NUL-separated, a new line inside a name",
       {"--null", "--files-from=nul.lst"},
       "",
       {odd, newline, "in/-dash.tga"},
       {"-dash.png", "new\nline.png", "odd-\xE9.png"}},
      {"standard input",
       {"--null", "--files-from=-"},
       nul,
       {odd, newline, "in/-dash.tga"},
       {"-dash.png", "new\nline.png", "odd-\xE9.png"}},
  };
  for (const Case& c : cases) {
    EmptyOut();
    std::vector<std::string> args = {"-q", "-o", "out", "--report=run.jsonl"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramResult r = RunWithInput(args, c.input);
    EXPECT_EQ(r.status, 0) << c.what << ": " << r.err;
    EXPECT_EQ(r.err, "") << c.what;
    std::vector<std::string> tree = c.tree;
    std::sort(tree.begin(), tree.end());
    EXPECT_EQ(FilesBelow(File("out")), tree) << c.what;

    const std::vector<QJsonObject> records = Records(fixture::ReadAll(File("run.jsonl")));
    ASSERT_EQ(records.size(), c.listed.size() + 1) << c.what;
    std::set<std::string> inputs;
    for (size_t i = 0; i + 1 < records.size(); ++i) {
      const QJsonObject& record = records[i];
      const std::string input = ExactPath(record, "input");
      inputs.insert(input);
      // The hexadecimal only where the text cannot hold the name; U+FFFD marks the odd bytes.
      const bool utf8 = QString::fromStdString(input).toStdString() == input;
      EXPECT_EQ(record.contains("input_hex"), !utf8) << c.what << ": " << input;
      EXPECT_EQ(record.contains("output_hex"), !utf8) << c.what << ": " << input;
      EXPECT_EQ(record["input"].toString().contains(QChar(0xFFFD)), !utf8) << c.what;
      const std::string name = fs::path(input).stem().string();
      EXPECT_EQ(ExactPath(record, "output"), File("out/") + name + ".png") << c.what;
      EXPECT_EQ(record["status"].toString(), "converted") << c.what;
    }
    EXPECT_EQ(inputs, c.listed) << c.what;
    EXPECT_EQ(records.back()["converted"].toInt(), static_cast<int>(c.listed.size())) << c.what;
  }

  // Printed lines show the name as -i shows it: the same lines, the name's own bytes.
  WriteText("one.txt", odd + "\n");
  const ProgramResult named = Run({"-d", "-o", "out", "-i", odd});
  const ProgramResult listed = Run({"-d", "-o", "out", "--files-from=one.txt"});
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(listed.out, named.out);
  EXPECT_NE(listed.out.find(File("out/") + "odd-\xE9.png"), std::string::npos) << listed.out;
}

// A list is read to its end from whatever gives it: standard input by name, a shell's
// <(...), a named pipe, a character device. Only the size bound stops one; a profile stays a
// regular file.
TEST_F(InputListsTest, ListsMayBePipesOrDevices) {
  Pictures({"in/1.tga", "in/2.tga", "in/3.tga", "in/4.tga", "in/5.tga"});
  WriteText("list.txt", "in/2.tga\n");
  struct Case {
    const char* what;
    std::string script;  // bash, with the program as $0
    int status;
    std::string err;  // what standard error holds; empty: nothing
    std::vector<std::string> tree;
  };
  const Case cases[] = {
      {"/dev/stdin, a pipe",
       R"(printf 'in/1.tga\n' | "$0" -q -o out --files-from=/dev/stdin)",
       0,
       "",
       {"1.png"}},
      {"/dev/stdin, a file",
       R"("$0" -q -o out --files-from=/dev/stdin < list.txt)",
       0,
       "",
       {"2.png"}},
      {"<(find ...)",
       R"("$0" -q -o out --null --files-from=<(find in -name 3.tga -print0))",
       0,
       "",
       {"3.png"}},
      {"<(...) written and closed before it is read",
       R"(exec 3< <(printf 'in/1.tga\nin/2.tga\n'); wait $!;)"
       R"( "$0" -q -o out --files-from=/dev/fd/3)",
       0,
       "",
       {"1.png", "2.png"}},
      // The writer waits for the reader (or the reverse); one that is never read is ended.
      {"a named pipe",
       R"(mkfifo pipe; printf 'in/4.tga\n' > pipe & "$0" -q -o out --files-from=pipe;
          s=$?; kill $! 2>/dev/null; wait; rm pipe; exit $s)",
       0,
       "",
       {"4.png"}},
      {"a character device",
       R"("$0" -q -o out -i in/5.tga --files-from=/dev/null)",
       0,
       "",
       {"5.png"}},
      {"a device without end",
       R"("$0" -q -o out --files-from=/dev/zero)",
       1,
       "rondix: /dev/zero: larger than 67108864 bytes\n",
       {}},
      {"a folder",
       R"("$0" -q -o out --files-from=in)",
       1,
       "rondix: in: not a file, pipe or character device\n",
       {}},
      {"a profile from <(...)",
       R"("$0" -q -o out -i in/1.tga --profile=<(printf '[CLI]\n--flip-vertical = 1\n'))",
       2,
       ": not a regular file\n",
       {}},
  };
  for (const Case& c : cases) {
    EmptyOut();
    Program program({"-c", c.script, RONDIX_EXE}, File(""), xdg_, false, "/bin/bash");
    const ProgramResult& r = program.Finish();
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.err;
    if (c.err.empty()) {
      EXPECT_EQ(r.err, "") << c.what;
    } else {
      EXPECT_TRUE(r.err.ends_with(c.err)) << c.what << ": " << r.err;
    }
    EXPECT_EQ(FilesBelow(File("out")), c.tree) << c.what;
  }
}

// A listed name that names nothing (or no picture) stops the run before anything is converted,
// with its line number; every bad line of the list is named, not only the first.
TEST_F(InputListsTest, BadListLinesAreNamedWithTheirNumbers) {
  Pictures({"in/0.tga", "in/1.tga"});
  fs::create_directories(File("empty"));
  WriteText("notes", "not a picture");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string list;  // list.txt, or standard input for "-"
    std::string err;
  };
  const Case cases[] = {
      {"missing files",
       {"--files-from=list.txt"},
       "in/0.tga\nin/missing.tga\nin/1.tga\nin/gone/x.tga\n",
       "rondix: list.txt:2: in/missing.tga: no such file\n"
       "rondix: list.txt:4: in/gone/x.tga: no such file\n"},
      {"NUL-separated",
       {"--null", "--files-from=list.txt"},
       std::string("in/0.tga\0in/\xE9.tga\0", 18),
       "rondix: list.txt:2: in/\xE9.tga: no such file\n"},
      {"no picture in a folder, a file that is not one",
       {"--files-from=list.txt"},
       "in/0.tga\nempty\nnotes\n",
       "rondix: list.txt:2: empty: no TGA file in this folder\n"
       "rondix: list.txt:3: notes: not a TGA file\n"},
      {"standard input",
       {"--files-from=-"},
       "in/1.tga\nin/missing.tga\n",
       "rondix: standard input:2: in/missing.tga: no such file\n"},
      {"a missing name after -i stops the run first, without a number",
       {"-i", "in/none.tga", "--files-from=list.txt"},
       "in/missing.tga\n",
       "rondix: in/none.tga: no such file\n"},
  };
  for (const Case& c : cases) {
    EmptyOut();
    WriteText("list.txt", c.list);
    std::vector<std::string> args = {"-q", "-o", "out"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramResult r = RunWithInput(args, c.list);
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(r.Lines(), std::vector<std::string>{"Error: Invalid input file"}) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
    EXPECT_EQ(FilesBelow(File("out")), std::vector<std::string>{}) << c.what;
  }
}

}  // namespace
}  // namespace rondix::console_test
