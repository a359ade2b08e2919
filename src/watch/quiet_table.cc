/*
 * Holds each waiting file twice: in files_ by path, and in byDue_ as a (due, path) pair. Every
 * change updates both, so they keep the same paths. NextDue reads the earliest pair, and TakeDue
 * pops pairs in due order and then returns them sorted by path.
 */
#include "watch/quiet_table.h"

#include <algorithm>

namespace rondix {

void QuietTable::Touch(const std::string& key, WatchedFile file, int64_t now) {
  const int64_t due = now + quiet_;
  const auto at = files_.find(key);
  if (at == files_.end()) {
    files_.emplace(key, Waiting{std::move(file), due});
  } else {
    // The old pair goes first; otherwise byDue_ would keep a second entry for the key at its
    // earlier due time.
    byDue_.erase({at->second.due, key});
    at->second = {std::move(file), due};
  }
  byDue_.insert({due, key});
}

void QuietTable::Forget(const std::string& key) {
  const auto at = files_.find(key);
  if (at == files_.end()) return;
  byDue_.erase({at->second.due, key});
  files_.erase(at);
}

void QuietTable::ForgetBelow(const std::string& folderKey) {
  // Paths that begin with folderKey sort together starting at its lower bound, so the loop ends at
  // the first path without that prefix.
  for (auto at = files_.lower_bound(folderKey);
       at != files_.end() && at->first.starts_with(folderKey);) {
    byDue_.erase({at->second.due, at->first});
    at = files_.erase(at);
  }
}

std::optional<int64_t> QuietTable::NextDue() const {
  if (byDue_.empty()) return std::nullopt;
  return byDue_.begin()->first;
}

std::vector<std::pair<std::string, WatchedFile>> QuietTable::TakeDue(int64_t now) {
  std::vector<std::pair<std::string, WatchedFile>> due;
  // The due time is inclusive: a file due at 1350 is taken at 1350.
  while (!byDue_.empty() && byDue_.begin()->first <= now) {
    const auto at = files_.find(byDue_.begin()->second);
    due.emplace_back(at->first, std::move(at->second.file));
    files_.erase(at);
    byDue_.erase(byDue_.begin());
  }
  // byDue_ gives the files in time order, and this sort puts them back in path order.
  std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return due;
}

}  // namespace rondix
