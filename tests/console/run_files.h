// What a run leaves behind, as the console tests look at it: the files below a folder, and
// the records of a --report.
#pragma once
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace rondix::console_test {

// Names of the files below `folder`, relative to it, sorted.
inline std::vector<std::string> FilesBelow(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), folder).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The JSON Lines of a report, one object each; every line must parse and end.
inline std::vector<QJsonObject> Records(const std::string& text) {
  std::vector<QJsonObject> records;
  size_t from = 0;
  for (size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
    QJsonParseError error;
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray::fromStdString(text.substr(from, end - from)), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text.substr(from, end - from);
    records.push_back(doc.object());
  }
  EXPECT_EQ(from, text.size()) << "the last record ends its line";
  return records;
}

}  // namespace rondix::console_test
