/*
 * Streams a group-and-key file through a state machine and keeps only the values of the keys named
 * at construction. Feed() first holds back up to three bytes to tell a byte-order mark (UTF-8
 * text) from its absence (each byte one ISO 8859-1 character). Consume() then walks the states and
 * hands completed group names to EndGroupName(), key names to EndKeyName() and value text to
 * AppendValue(). All progress lives in members, so a line, name or value may be split across any
 * number of Feed() calls, and Finish() must come last. ReadSelectedKeys() drives a reader from a
 * file in fixed-size chunks.
 */
#include "storage/selected_keys.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/text.h"

namespace rondix {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
// Only ASCII letters change; bytes at or above 0x80 pass through as they are.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Where the line that starts at `from` ends: the first CR or LF, or `size`.
size_t LineEnd(const char* bytes, size_t from, size_t size) {
  while (from < size && !IsLineEnd(bytes[from])) ++from;
  return from;
}

}  // namespace

SelectedKeysReader::SelectedKeysReader(std::span<const KeyName> keys) : values_(keys.size()) {
  for (size_t i = 0; i < keys.size(); ++i) {
    // operator[] creates the group on first use; emplace leaves an existing key in place, so a key
    // listed twice keeps its first index.
    GroupEntry& group = groups_[AsciiLower(keys[i].group)];
    group.keys.emplace(AsciiLower(keys[i].key), static_cast<int>(i));
    // Group and key lengths share one bound: with "General"/"Save Window Position" it is 20, and
    // names being collected are cut off past it.
    longestName_ = std::max({longestName_, keys[i].group.size(), keys[i].key.size()});
  }
}

void SelectedKeysReader::Feed(std::string_view bytes) {
  if (state_ == State::Bom) {
    // Takes only what the mark still lacks, e.g. one byte when two are already held, so the rest
    // of the chunk goes to Consume() below.
    const size_t take = std::min(bytes.size(), kByteOrderMark.size() - bom_.size());
    bom_.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
    if (bom_.size() < kByteOrderMark.size()) return;
    latin1_ = bom_ != kByteOrderMark;
    state_ = State::LineStart;
    // The held bytes were text, not a mark, so they are replayed before the rest of the chunk.
    if (latin1_) Consume(bom_);
    bom_.clear();
  }
  Consume(bytes);
}

void SelectedKeysReader::Finish() {
  if (state_ == State::Bom) {  // two bytes or fewer are never a mark
    state_ = State::LineStart;
    Consume(bom_);
    bom_.clear();
  }
  Consume("\n");
}

void SelectedKeysReader::Consume(std::string_view bytes) {
  const char* p = bytes.data();
  const size_t n = bytes.size();
  size_t i = 0;
  // A state that does not advance i hands the same character to the next state, which judges it
  // again.
  while (i < n) {
    const char c = p[i];
    switch (state_) {
      case State::Bom:
      case State::LineStart:
        if (IsBlank(c) || IsLineEnd(c)) {
          ++i;
        } else if (c == ';') {
          state_ = State::Skip;
        } else if (c == '[') {
          section_ = nullptr;  // any header ends the section before it
          name_.clear();
          state_ = State::Group;
          ++i;
        } else if (section_ == nullptr) {
          state_ = State::Skip;  // a key nobody asked for
        } else {
          name_.clear();
          blanks_.clear();
          blanksOverflow_ = false;
          state_ = State::Key;
        }
        break;

      case State::Group:
        // The name runs to "]" or the line's end; blanks inside belong to it.
        if (c == ']' || IsLineEnd(c)) {
          EndGroupName();
          // After "]" the rest of the line is ignored; a header ended by the line end still
          // counts.
          state_ = c == ']' ? State::Skip : State::LineStart;
          ++i;
        } else if (name_.size() >= longestName_) {
          state_ = State::Skip;  // a section nobody asked for
        } else {
          name_ += Lower(c);
          ++i;
        }
        break;

      case State::Key:
        if (c == '=' || IsLineEnd(c)) {
          EndKeyName(c == '=');
          ++i;
        } else if (IsBlank(c)) {
          // Dropped if the name ends here, part of it if more follows; never more of them
          // than a name we look for could hold.
          if (name_.size() + blanks_.size() < longestName_) {
            blanks_ += c;
          } else {
            blanksOverflow_ = true;
          }
          ++i;
        } else if (blanksOverflow_ || name_.size() + blanks_.size() >= longestName_) {
          state_ = State::Skip;
        } else {
          name_ += blanks_;
          blanks_.clear();
          name_ += Lower(c);
          ++i;
        }
        break;

      case State::ValueStart:
        if (IsBlank(c)) {
          ++i;
        } else {
          state_ = State::Value;
        }
        break;

      case State::Value:
      case State::Skip: {
        // Scans only to the end of this chunk; if no line end lies in it, the state survives to
        // the next Feed() and the value keeps growing there.
        const size_t end = LineEnd(p, i, n);
        if (state_ == State::Value) AppendValue(bytes.substr(i, end - i));
        i = end;
        if (i < n) {
          state_ = State::LineStart;
          // Only one line-end byte is taken; the LF of a CRLF is then skipped as an empty line in
          // LineStart.
          ++i;
        }
        break;
      }
    }
  }
}

void SelectedKeysReader::EndGroupName() {
  auto it = groups_.find(name_);
  // Only the first section of a group counts.
  if (it != groups_.end() && !it->second.seen) {
    it->second.seen = true;
    section_ = &it->second;
  }
}

void SelectedKeysReader::EndKeyName(bool hasValue) {
  state_ = hasValue ? State::Skip : State::LineStart;
  // section_ is not null here: Key is entered only from LineStart when a section was found.
  auto it = section_->keys.find(name_);
  if (it == section_->keys.end() || values_[static_cast<size_t>(it->second)]) return;
  valueIndex_ = it->second;
  // An empty value already marks the key found, so "Font = " yields "" and a later Font cannot
  // replace it.
  values_[static_cast<size_t>(valueIndex_)].emplace();  // the first occurrence wins
  if (hasValue) state_ = State::ValueStart;
}

void SelectedKeysReader::AppendValue(std::string_view bytes) {
  std::string& value = *values_[static_cast<size_t>(valueIndex_)];
  // With a mark the bytes are already UTF-8 and are kept as they are, even when a chunk splits a
  // character.
  if (!latin1_) {
    value.append(bytes);
    return;
  }
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      value += c;
    } else {
      // E.g. byte 0xFF becomes 0xC3 0xBF; each byte converts on its own, so chunk splits cannot
      // break it.
      value += static_cast<char>(0xC0 | (b >> 6));
      value += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
}

KeyFileRead ReadSelectedKeys(const std::string& path, SelectedKeysReader& reader,
                             const ReadFunction& read, FileRefusal* refusal) {
  FileRefusal local;
  // Callers that pass no refusal still need somewhere for OpenRegularFd to report why it refused.
  FileRefusal& why = refusal != nullptr ? *refusal : local;
  const int fd = OpenRegularFd(path, &why);
  if (fd < 0)
    return why.problem == FileProblem::Missing ? KeyFileRead::Missing : KeyFileRead::Failed;
  char buffer[64 * 1024];
  uint64_t total = 0;
  for (;;) {
    const ssize_t n = read ? read(fd, buffer, sizeof buffer) : ::read(fd, buffer, sizeof buffer);
    // A read interrupted by a signal is retried.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = {FileProblem::Unreadable, errno};
      close(fd);
      return KeyFileRead::Failed;
    }
    if (n == 0) break;
    total += static_cast<uint64_t>(n);
    // Checked before Feed(), so no more than kMaxKeyFileBytes bytes ever reach the reader.
    if (total > kMaxKeyFileBytes) {
      why = {FileProblem::TooLarge, 0};
      close(fd);
      return KeyFileRead::Failed;
    }
    reader.Feed(std::string_view(buffer, static_cast<size_t>(n)));
  }
  close(fd);
  // Only a complete read is finished; on failure the reader keeps whatever the earlier chunks gave
  // it.
  reader.Finish();
  return KeyFileRead::Read;
}

}  // namespace rondix
