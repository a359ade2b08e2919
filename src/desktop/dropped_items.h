// What a drop from another program carries: the URI list file managers send (text/uri-list,
// or the list GNOME's file managers put in x-special/gnome-copied-files), read from its bytes
// so that names which are not UTF-8 keep their bytes.
#pragma once
#include <string>
#include <string_view>
#include <vector>

class QMimeData;

namespace rondix {

struct DroppedItems {
  std::vector<std::string> paths;   // local files and folders, byte for byte
  std::vector<std::string> others;  // web addresses and other machines' files, as given
  bool empty() const { return paths.empty() && others.empty(); }
};

// One URI a line; lines starting with '#' are comments. A file URI of this machine
// (file:///p, file://localhost/p, file:/p) becomes its path with %XX decoded to bytes.
DroppedItems ParseUriList(std::string_view text);

// The drop's URI list, or nothing when it carries none.
DroppedItems ReadDroppedItems(const QMimeData& data);

}  // namespace rondix
