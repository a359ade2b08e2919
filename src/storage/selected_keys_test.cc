/*
 * Checks SelectedKeysReader against the whole-file PreferencesFile model on the same bytes fed in
 * several chunk sizes, then checks that only requested values are kept. It also checks that
 * ReadSelectedKeys reports missing files, directories and read errors. Every test shares the fixed
 * key list kKeys.
 */
#include "storage/selected_keys.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/text.h"
#include "storage/preferences_file.h"
#include "support/tga_writer.h"

namespace rondix {
namespace {

// Names with inner blanks and mixed case exercise the blank and case rules; the longest, "Save
// Window Position", sets the reader's name bound to 20.
constexpr KeyName kKeys[] = {
    {"General", "CFG"},         {"General", "Language"},       {"General", "Save Window Position"},
    {"Watermark", "Text"},      {"Watermark", "Font"},         {"Input", "PSD Color Model"},
    {"Some Group", "Some Key"}, {"Advanced", "Filename Mask"},
};

// A fresh reader per call; substr clamps the last chunk, so any chunk size covers every byte
// exactly once.
std::vector<std::optional<std::string>> ReadInChunks(std::string_view bytes, size_t chunk) {
  SelectedKeysReader reader(kKeys);
  for (size_t at = 0; at < bytes.size(); at += chunk) reader.Feed(bytes.substr(at, chunk));
  reader.Finish();
  return reader.values();
}

// What the whole-file model finds for the same keys: the reference.
std::vector<std::optional<std::string>> ReadWithModel(std::string_view bytes) {
  PreferencesFile file;
  file.Parse(bytes);
  std::vector<std::optional<std::string>> values;
  for (const KeyName& k : kKeys) {
    file.SelectGroup(k.group);
    // A default that none of the cases contains, so a key with an empty value stays distinct from
    // an absent one.
    const std::string absent =
        "\x01"
        "absent";
    const std::string value = file.ReadText(k.key, absent);
    values.push_back(value == absent ? std::nullopt : std::optional<std::string>(value));
  }
  return values;
}

TEST(SelectedKeysReader, FindsWhatTheWholeFileModelFindsHoweverTheBytesAreSplit) {
  // Leading blanks are skipped before any name, however many. The 200-letter key and the name with
  // 100 inner blanks outgrow the bound of 20 and are skipped, while the 100 tabs after "Some Key"
  // are only dropped. The NUL case passes an explicit length so the bytes after the embedded NUL
  // stay in the string.
  const std::string cases[] = {
      "",
      "\xEF\xBB",      // too short to be a byte-order mark
      "\xEF\xBB\xBF",  // the mark alone
      "\xEF\xBB\xBF\r\n[General]\r\nCFG = 19\r\nLanguage = en\r\n; \r\n",
      "[General]\nCFG=7\rLanguage  =  fr  \n\r[Watermark]\r\n\r\nText = caf\xE9 au lait\n",
      "\xEF\xBB\xBF[Watermark]\nText = caf\xC3\xA9\n",
      "[general]\ncfg = 3\n[GENERAL]\nCFG = 4\nLanguage = de\n",    // only the first section counts
      "[General]\nCFG = 1\nCFG = 2\n",                              // the first occurrence wins
      "CFG = 9\n[General\nLanguage = it\n",                         // header without "]"
      "[General]junk after\nLanguage = es\n[ General]\nCFG = 8\n",  // blanks belong to the name
      "[General]\n  \t Save Window Position \t = 0 \n",             // blanks around the name
      "[General]\nSave\tWindow Position = 5\nSave  Window Position = 6\n",
      "[General]\nLanguage\n",  // a key without "="
      "[General]\n;Language = xx\n; CFG = 1\n[Advanced]\nFilename Mask = a=b=c\n",
      "[Watermark]\nFont = \n[Watermark]\nFont = later\n",
      "[Some Group]\nSome Key = 1\n[Some Group Longer Than Any Name We Read]\nSome Key = 2\n",
      "[Some Group]\n" + std::string(300, ' ') + "Some Key = x\n" + std::string(200, 'k') +
          "\nSome Key = y\n",
      "[Some Group]\nSome" + std::string(100, ' ') + "Key = z\nSome Key" + std::string(100, '\t') +
          "= w\n",
      "[Input]\nPSD Color Model = 2\n[Input]\nPSD Color Model = 3\n",
      std::string("[General]\nLanguage = a\0b\n", 26),
      "\xEF\xBB\xBF\xEF\xBB\xBF[General]\nCFG = 5\n",  // a second mark is text
  };
  for (const std::string& bytes : cases) {
    const auto expected = ReadWithModel(bytes);
    // Sizes 1, 2 and 3 split every mark, name and line end at each position; size() + 1 feeds the
    // whole text in one call.
    for (size_t chunk : {size_t{1}, size_t{2}, size_t{3}, size_t{5}, bytes.size() + 1}) {
      const auto values = ReadInChunks(bytes, chunk);
      ASSERT_EQ(values.size(), expected.size());
      for (size_t i = 0; i < values.size(); ++i) {
        // The reader keeps trailing blanks, so they are trimmed before comparing.
        const std::optional<std::string> trimmed =
            values[i] ? std::optional<std::string>(TrimBlanks(*values[i])) : std::nullopt;
        EXPECT_EQ(trimmed, expected[i]) << kKeys[i].group << "/" << kKeys[i].key << " in \""
                                        << bytes << "\", chunks of " << chunk;
      }
    }
  }
}

TEST(SelectedKeysReader, KeepsOnlyTheValuesAskedFor) {
  // A thousand unknown keys of about 110 bytes each come before the one requested; the kept total
  // of 3 shows that none of them was stored.
  std::string bytes = "[General]\n";
  for (int i = 0; i < 1000; ++i)
    bytes += "Junk" + std::to_string(i) + " = " + std::string(100, 'j') + "\n";
  bytes += "Language =  en \n";
  const auto values = ReadInChunks(bytes, 4096);
  EXPECT_EQ(values[1], "en ");  // leading blanks go, trailing ones are the caller's to trim
  size_t kept = 0;
  for (const auto& v : values) kept += v ? v->size() : 0;
  EXPECT_EQ(kept, 3u);
}

class ReadSelectedKeysTest : public ::testing::Test {
 protected:
  // Binary mode keeps line ends exactly as written.
  std::string Write(const std::string& bytes) {
    const std::string path = dir.File("config.ini");
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  fixture::ScratchFolder dir;
};

TEST_F(ReadSelectedKeysTest, MissingReadAndFailedFilesAreTold) {
  SelectedKeysReader reader(kKeys);
  // Missing returns before any byte is fed, so the same reader can be reused for the next read.
  EXPECT_EQ(ReadSelectedKeys(dir.File("none.ini"), reader), KeyFileRead::Missing);

  const std::string path = Write("[General]\nCFG = 12\n");
  EXPECT_EQ(ReadSelectedKeys(path, reader), KeyFileRead::Read);
  EXPECT_EQ(reader.values()[0], "12");

  FileRefusal refusal;
  SelectedKeysReader folder(kKeys);
  // A directory is not a regular file, so opening it is refused and the refusal records EISDIR.
  EXPECT_EQ(ReadSelectedKeys(dir.path(), folder, {}, &refusal), KeyFileRead::Failed);
  EXPECT_EQ(refusal.error, EISDIR);
}

TEST_F(ReadSelectedKeysTest, AReadErrorAtAnyPointFails) {
  // 200020 bytes take four 65536-byte reads that return data, so failing call 1, 2 or 3 always
  // fails in the middle of the file.
  const std::string path = Write("[General]\nCFG = 12\n" + std::string(200000, ';') + "\n");
  for (int failingCall : {1, 2, 3}) {
    int calls = 0;
    const ReadFunction read = [&](int fd, void* buffer, size_t size) -> ssize_t {
      if (++calls == failingCall) {
        // The injected errno must come back in the refusal, as checked below.
        errno = EIO;
        return -1;
      }
      return ::read(fd, buffer, size);
    };
    SelectedKeysReader reader(kKeys);
    FileRefusal refusal;
    EXPECT_EQ(ReadSelectedKeys(path, reader, read, &refusal), KeyFileRead::Failed) << failingCall;
    EXPECT_EQ(refusal.error, EIO);
  }
}

}  // namespace
}  // namespace rondix
