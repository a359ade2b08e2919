// A later start hands its files to the running desktop: through a local socket beside the
// single-instance lock file, named like it with ".socket" for ".lock". Only the lock's
// holder listens there, and it replaces whatever a killed holder left behind.
//
// The message is every path as UTF-8 followed by a zero byte, then one more zero byte (an
// empty start brings the window to the front). The window answers one byte once it has
// taken the message. Both ends check that the other runs as the same user.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace rondix {

// "<...>.lock" -> "<...>.socket"; any other name gets ".socket" appended.
std::string HandOverSocketPath(std::string_view lockPath);

std::string EncodeHandOver(const std::vector<std::string>& paths);

struct DecodedHandOver {
  enum class State { Incomplete, Complete, Invalid } state = State::Incomplete;
  std::vector<std::string> paths;  // when Complete
};

// A message is Complete once its final zero byte has arrived, and Invalid when bytes follow
// that byte.
DecodedHandOver DecodeHandOver(std::string_view bytes);

// The longest message a window takes; a longer one is dropped.
inline constexpr size_t kMaxHandOverBytes = 64u << 20;

inline constexpr char kHandOverAnswer = '\x06';

// Sends `paths` (made absolute against the working folder) to the window listening at
// `socketPath` and waits at most `timeoutMs` for its answer. False when nobody of this user
// listens there or no answer came.
bool HandOverToRunningInstance(const std::string& socketPath, const std::vector<std::string>& paths,
                               int timeoutMs = 10000);

// `path` as an absolute path: relative ones are taken from the working folder.
std::string AbsolutePath(const std::string& path);

}  // namespace rondix
