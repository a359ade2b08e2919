/*
 * Keeps one WatchedFolder for each watch number FolderEvents returns. A repeated add of the same
 * folder merges into its entry, and a whole folder below a key is unwatched by matching the key
 * prefix.
 */
#include "watch/folder_watches.h"

#include <cerrno>

namespace rondix {

int FolderWatches::Add(const GatheredFolder& folder) {
  const int watch = events_.Watch(folder.key);
  // On failure the map stays as it was and the caller gets the errno of the Watch call.
  if (watch < 0) return errno;
  auto [at, added] =
      folders_.try_emplace(watch, WatchedFolder{folder.key, folder.shown, folder.relative, {}});
  WatchedFolder& watched = at->second;
  if (added) {
    if (!folder.onlyName.empty()) watched.onlyNames.insert(folder.onlyName);
  } else if (folder.onlyName.empty()) {
    // A whole-folder add replaces an entry limited to names. An entry that already covers the
    // whole folder keeps its first key, shown and relative.
    if (!watched.onlyNames.empty()) watched = {folder.key, folder.shown, folder.relative, {}};
  } else if (!watched.onlyNames.empty()) {
    // A name joins only an entry that is already limited to names; an entry for the whole folder
    // stays whole.
    watched.onlyNames.insert(folder.onlyName);
  }
  return 0;
}

const WatchedFolder* FolderWatches::Find(int watch) const {
  const auto at = folders_.find(watch);
  return at == folders_.end() ? nullptr : &at->second;
}

void FolderWatches::DropBelow(const std::string& key) {
  for (auto at = folders_.begin(); at != folders_.end();) {
    // Keys end in "/", so "/in/sub/" matches the folders below it but not "/in/subway/".
    if (at->second.key.starts_with(key)) {
      events_.Unwatch(at->first);
      at = folders_.erase(at);
    } else {
      ++at;
    }
  }
}

}  // namespace rondix
