// Files seen changing, each waiting for a quiet time after its last change before it is
// converted: the several writes and renames of one save give one conversion. Pure
// bookkeeping; the caller says what time it is.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace rondix {

// Where a file goes in the run: as in InputEntry.
struct WatchedFile {
  std::string shown;
  std::string relative;
};

class QuietTable {
 public:
  explicit QuietTable(int64_t quietMillis) : quiet_(quietMillis) {}

  // `key` (a canonical path) changed at `now`: its quiet time starts again.
  void Touch(const std::string& key, WatchedFile file, int64_t now);
  // `key` went away before its turn.
  void Forget(const std::string& key);
  // Every file below the folder `folderKey` (ending with "/") went away.
  void ForgetBelow(const std::string& folderKey);

  bool Holds(const std::string& key) const { return files_.contains(key); }
  size_t size() const { return files_.size(); }

  // When the next file's quiet time ends; none when nothing waits.
  std::optional<int64_t> NextDue() const;
  // The files whose quiet time has ended by `now`, in path order, taken out of the table.
  std::vector<std::pair<std::string, WatchedFile>> TakeDue(int64_t now);

 private:
  struct Waiting {
    WatchedFile file;
    int64_t due;
  };
  const int64_t quiet_;
  std::map<std::string, Waiting> files_;
  std::set<std::pair<int64_t, std::string>> byDue_;
};

}  // namespace rondix
