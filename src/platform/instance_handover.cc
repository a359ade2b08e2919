/*
 * Sends a later start's file paths to the running window over a Unix stream socket, and decodes
 * what a window receives. HandOverToRunningInstance connects and checks the peer's user with
 * SO_PEERCRED. It then makes each path absolute with AbsolutePath, frames them with
 * EncodeHandOver, writes them with WriteAll, and polls until a deadline for the one-byte answer.
 * DecodeHandOver is the receiving side's parser of the same framing, called again on the growing
 * buffer until it stops returning Incomplete.
 */
#include "platform/instance_handover.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/clock.h"

namespace rondix {
namespace {

constexpr std::string_view kLockSuffix = ".lock";

// Closes the descriptor however the function that owns it ends.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

bool SameUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  // When the credentials cannot be read, the peer is treated as another user.
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL makes a peer that has closed its end give EPIPE here instead of a SIGPIPE that
    // would end the process.
    const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    // A send of zero bytes counts as failure, so the loop cannot spin without progress.
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

std::string HandOverSocketPath(std::string_view lockPath) {
  std::string path(lockPath);
  // "/run/x.lock" becomes "/run/x" and then "/run/x.socket".
  if (path.ends_with(kLockSuffix)) path.resize(path.size() - kLockSuffix.size());
  return path + ".socket";
}

std::string EncodeHandOver(const std::vector<std::string>& paths) {
  std::string bytes;
  for (const std::string& path : paths) {
    // A zero byte inside a path would split it in two when decoded, and an empty path would look
    // like the end of the message.
    if (path.empty() || path.find('\0') != std::string::npos) continue;  // cannot be a file
    bytes += path;
    bytes += '\0';
  }
  // The extra zero byte marks the end: {"/a"} becomes "/a\0\0", and {} becomes a lone "\0".
  bytes += '\0';
  return bytes;
}

DecodedHandOver DecodeHandOver(std::string_view bytes) {
  using State = DecodedHandOver::State;
  DecodedHandOver decoded;
  while (!bytes.empty()) {
    const size_t end = bytes.find('\0');
    // A path whose zero byte has not arrived leaves the state Incomplete, and the paths read so
    // far are dropped below.
    if (end == std::string_view::npos) break;  // a path still arriving
    if (end == 0) {
      // An empty segment is the terminator and must be the last byte: "/a\0\0" reaches here with
      // one byte left and is Complete, while "/a\0\0junk" has five left and is Invalid.
      decoded.state = bytes.size() == 1 ? State::Complete : State::Invalid;
      if (decoded.state == State::Invalid) decoded.paths.clear();
      return decoded;
    }
    decoded.paths.emplace_back(bytes.substr(0, end));
    bytes.remove_prefix(end + 1);
  }
  decoded.paths.clear();
  return decoded;
}

std::string AbsolutePath(const std::string& path) {
  // Empty paths stay empty. Further down, "../x" is appended as it is; only one leading "./" is
  // removed.
  if (path.empty() || path.front() == '/') return path;
  char buffer[4096];
  // Without a working folder, the relative path is sent unchanged.
  if (getcwd(buffer, sizeof buffer) == nullptr) return path;
  std::string folder = buffer;
  if (!folder.ends_with('/')) folder += '/';
  return folder + (path.starts_with("./") ? path.substr(2) : path);
}

bool HandOverToRunningInstance(const std::string& socketPath, const std::vector<std::string>& paths,
                               int timeoutMs) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Using >= keeps room for the zero byte that ends sun_path, so a path that long is refused
  // rather than cut short.
  if (socketPath.empty() || socketPath.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, socketPath.data(), socketPath.size());

  Descriptor socket_{socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  if (socket_.fd < 0) return false;
  int rc;
  do {
    rc = connect(socket_.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  } while (rc != 0 && errno == EINTR);
  // Nobody listens (a socket left by a killed window, or a holder without a window), or
  // someone else does: the files are not handed to a stranger.
  if (rc != 0 || !SameUser(socket_.fd)) return false;

  std::vector<std::string> absolute;
  absolute.reserve(paths.size());
  for (const std::string& path : paths) absolute.push_back(AbsolutePath(path));
  if (!WriteAll(socket_.fd, EncodeHandOver(absolute))) return false;

  // The window answers from its event loop; a window stuck elsewhere is given up on.
  const int64_t deadline = MonotonicMillis() + timeoutMs;
  // Each pass recomputes the time left, so retries after EINTR do not stretch the total wait
  // beyond timeoutMs.
  for (;;) {
    const int64_t left = deadline - MonotonicMillis();
    if (left <= 0) return false;
    pollfd ready{socket_.fd, POLLIN, 0};
    const int n = poll(&ready, 1, static_cast<int>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    char answer = 0;
    const ssize_t got = recv(socket_.fd, &answer, 1, 0);
    if (got < 0 && errno == EINTR) continue;
    // recv gives 0 when the window closes without answering, and any byte other than
    // kHandOverAnswer counts as a refusal.
    return got == 1 && answer == kHandOverAnswer;
  }
}

}  // namespace rondix
