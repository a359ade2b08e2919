// The folders a watch looks at, by the kernel's watch number: where each one's files go in
// the run, and for the folder of a file named alone, which names count.
#pragma once
#include <map>
#include <set>
#include <string>

#include "core/input_gathering.h"
#include "platform/folder_events.h"

namespace rondix {

struct WatchedFolder {
  std::string key;    // canonical, ending with "/"
  std::string shown;  // as the inputs spell it
  std::string relative;
  std::set<std::string> onlyNames;  // empty: every name
};

class FolderWatches {
 public:
  explicit FolderWatches(FolderEvents& events) : events_(events) {}

  // Watches `folder` (again: a folder met twice keeps its first place, and a whole folder
  // wins over a named file in it). 0, or the errno of the failure.
  int Add(const GatheredFolder& folder);

  const WatchedFolder* Find(int watch) const;
  // The kernel ended the watch (the folder went).
  void Ended(int watch) { folders_.erase(watch); }
  // The folder `key` went (moved away, say): it and the folders below it are no more watched.
  void DropBelow(const std::string& key);

  size_t size() const { return folders_.size(); }

 private:
  FolderEvents& events_;
  std::map<int, WatchedFolder> folders_;
};

}  // namespace rondix
