// Reading chosen keys of a group-and-key file in one pass, as PreferencesFile's reader would
// find them (same encodings, line ends, case rules, first section of a group and first
// occurrence of a key), without building a model of the whole file.
//
// Time is linear in the file's length and memory follows what is kept: the values of the
// keys asked for. Lines outside the sections asked for, comments and unknown keys are only
// scanned, so a file padded with megabytes of junk costs no more memory than a clean one.
//
//   SelectedKeysReader reader(keys);
//   reader.Feed(chunk); ...   // the bytes, split anywhere
//   reader.Finish();
//   reader.values()[i]        // value text of keys[i] (leading blanks and tabs removed)
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/regular_file.h"

namespace rondix {

// The largest group-and-key file read (config.ini, profiles): far above any real one, and a
// bound on what a mistaken path can make us read.
inline constexpr uint64_t kMaxKeyFileBytes = uint64_t{256} << 20;

struct KeyName {
  std::string_view group;
  std::string_view key;
};

class SelectedKeysReader {
 public:
  // Group names must not be empty (keys before the first header are never asked for); a key
  // listed twice is found for its first listing only.
  explicit SelectedKeysReader(std::span<const KeyName> keys);

  void Feed(std::string_view bytes);
  // Ends the last line. Feed() may not follow.
  void Finish();

  // One entry per key asked for: its value text as stored (UTF-8), or nothing when absent.
  const std::vector<std::optional<std::string>>& values() const { return values_; }

 private:
  enum class State : unsigned char {
    Bom,         // the first bytes, until it is known whether they are a byte-order mark
    LineStart,   // blanks before the first character of a line
    Group,       // inside "[...]"
    Key,         // key name, before "="
    ValueStart,  // blanks after "="
    Value,       // value text being kept
    Skip,        // rest of a line that matters to nobody
  };
  struct GroupEntry {
    std::unordered_map<std::string, int> keys;  // lower-case key name -> index
    bool seen = false;                          // its first section has begun
  };

  void Consume(std::string_view bytes);
  void EndGroupName();
  void EndKeyName(bool hasValue);
  void AppendValue(std::string_view bytes);

  std::unordered_map<std::string, GroupEntry> groups_;  // lower-case group name
  std::vector<std::optional<std::string>> values_;
  size_t longestName_ = 0;  // longer names cannot be asked for and are not collected

  State state_ = State::Bom;
  std::string bom_;                // first bytes while State::Bom
  bool latin1_ = true;             // no byte-order mark: every byte is one ISO 8859-1 character
  GroupEntry* section_ = nullptr;  // section the current lines belong to, when asked for
  std::string name_;               // group or key name being collected (lower case)
  std::string blanks_;             // blanks after name_, kept only if more name follows
  bool blanksOverflow_ = false;    // more blanks than any name asked for could hold
  int valueIndex_ = -1;            // key whose value is being collected
};

// Reads the whole file at `path` through `read` (read(2) when empty) in fixed-size chunks.
// Only a regular file (or a link to one) of at most kMaxKeyFileBytes is read.
enum class KeyFileRead {
  Read,     // the whole file was read
  Missing,  // there is no file at `path`
  Failed,   // it exists but is not a regular file, is too large, or could not be read
};
using ReadFunction = std::function<ssize_t(int fd, void* buffer, size_t size)>;
KeyFileRead ReadSelectedKeys(const std::string& path, SelectedKeysReader& reader,
                             const ReadFunction& read = {}, FileRefusal* refusal = nullptr);

}  // namespace rondix
