#include "update/http_fetch.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "core/text.h"
#include "platform/clock.h"

namespace rondix {
namespace {

// A moment: milliseconds on the monotonic clock.
using Instant = std::chrono::milliseconds;

constexpr std::string_view kBlankLine = "\r\n\r\n";

// The injected clock, or the real one.
class Timing {
 public:
  explicit Timing(const FetchClock& clock) : clock_(clock) {}

  Instant Now() const { return Instant(MonotonicNow(clock_.now)); }

  // Milliseconds left until `deadline`, at least 0. The clock counts whole milliseconds, so a
  // wait of that long never ends before the deadline.
  std::chrono::milliseconds Left(Instant deadline) const {
    const auto left = deadline - Now();
    if (left <= Instant::zero()) return std::chrono::milliseconds(0);
    return left;
  }

  // Waits for `events` on `fd` for at most `limit`; true when one (or an error) is reported.
  bool WaitFor(int fd, short events, std::chrono::milliseconds limit) const {
    if (clock_.wait) return clock_.wait(fd, events, limit);
    pollfd p{fd, events, 0};
    for (;;) {
      const int n = poll(&p, 1, static_cast<int>(limit.count()));
      if (n >= 0) return n > 0;
      if (errno != EINTR) return false;
    }
  }

 private:
  const FetchClock& clock_;
};

class Socket {
 public:
  explicit Socket(int fd = -1) : fd_(fd) {}
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  Socket(Socket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Socket& operator=(Socket&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Tries each address of the host in turn, all of them within one time limit. The socket
// stays non-blocking: every later wait has its own limit.
Socket Connect(const std::string& host, int port, std::chrono::milliseconds limit,
               const Timing& timing) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return Socket();
  std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> list(found, &freeaddrinfo);

  const Instant deadline = timing.Now() + limit;
  for (addrinfo* a = list.get(); a != nullptr; a = a->ai_next) {
    Socket s(socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
    if (s.fd() < 0) continue;
    int rc;
    do {
      rc = connect(s.fd(), a->ai_addr, a->ai_addrlen);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) return s;
    if (errno != EINPROGRESS) continue;
    if (!timing.WaitFor(s.fd(), POLLOUT, timing.Left(deadline))) {
      if (timing.Left(deadline).count() == 0) break;
      continue;
    }
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) return s;
  }
  return Socket();
}

bool SendAll(int fd, std::string_view data, std::chrono::milliseconds limit, const Timing& timing) {
  const Instant deadline = timing.Now() + limit;
  while (!data.empty()) {
    const ssize_t n = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n > 0) {
      data.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
        timing.WaitFor(fd, POLLOUT, timing.Left(deadline))) {
      continue;
    }
    return false;
  }
  return true;
}

// Appends what arrives to the buffer until the server closes, a read fails, the buffer is
// full or the deadline passes. The deadline also bounds a server that sends part of an
// answer and then stalls, which would otherwise hold the window forever.
void ReadAnswer(int fd, char* buffer, size_t size, Instant deadline, const Timing& timing) {
  size_t filled = 0;
  while (filled < size) {
    const ssize_t n = recv(fd, buffer + filled, size - filled, 0);
    if (n > 0) {
      filled += static_cast<size_t>(n);
      continue;
    }
    if (n == 0) return;
    if (errno == EINTR) continue;
    if ((errno == EAGAIN || errno == EWOULDBLOCK) &&
        timing.WaitFor(fd, POLLIN, timing.Left(deadline))) {
      continue;
    }
    return;
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

AddressParts SplitAddress(std::string_view address) {
  AddressParts parts;
  if (address.empty()) return parts;
  if (size_t scheme = address.find("://"); scheme != std::string_view::npos) {
    address.remove_prefix(scheme + 3);
  }
  const size_t authorityEnd = address.find_first_of("/?#");
  std::string_view authority = address.substr(0, authorityEnd);
  std::string_view rest =
      authorityEnd == std::string_view::npos ? std::string_view() : address.substr(authorityEnd);
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);  // user name and password are not ours to send
  }

  std::string_view host = authority;
  std::string_view port;
  if (!authority.empty() && authority.front() == '[') {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return parts;
    host = authority.substr(1, close - 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return parts;
      port = after.substr(1);
    }
  } else if (size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.empty()) return parts;
  if (!port.empty()) {
    if (port.size() > 5) return parts;
    int value = 0;
    for (char c : port) {
      if (!IsDigit(c)) return parts;
      value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return parts;
    parts.port = value;
  }

  // A fragment is never sent to a server, nor is the query here.
  std::string_view path = rest.substr(0, rest.find_first_of("?#"));
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  parts.host = std::string(host);
  parts.path = "/" + std::string(path);
  parts.valid = true;
  return parts;
}

std::string BuildRequest(const AddressParts& parts, std::string_view userAgent) {
  std::string request;
  request += "GET " + parts.path + " HTTP/1.0\r\n";
  request += "Host: " + parts.host + "\r\n";
  request += "Accept: */*\r\n";
  request += "User-Agent: " + std::string(userAgent) + "\r\n";
  request += "Connection: close\r\n\r\n";
  return request;
}

std::string FirstCharactersOfBody(std::string_view response) {
  response = response.substr(0, response.find('\0'));
  const size_t head = response.find(kBlankLine);
  if (head == std::string_view::npos) return {};
  std::string_view body = response.substr(head + kBlankLine.size());
  body = body.substr(0, body.find(kBlankLine));
  return std::string(TrimBlanks(body).substr(0, 3));
}

std::string Fetch(std::string_view address, std::string_view userAgent, const FetchLimits& limits,
                  const FetchClock& clock) {
  const AddressParts parts = SplitAddress(address);
  if (!parts.valid) return {};
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[kResponseBufferSize]());
  if (!buffer) return {};

  const Timing timing(clock);
  Socket s = Connect(parts.host, parts.port, limits.connect, timing);
  if (s.fd() < 0) return {};
  if (!SendAll(s.fd(), BuildRequest(parts, userAgent), limits.answer, timing)) return {};

  // Look for data, pause, and give up once the limit has passed since the request went;
  // the pause is a wait on the connection, so an answer is taken as soon as it arrives.
  const Instant sent = timing.Now();
  const Instant deadline = sent + limits.answer;
  for (;;) {
    if (timing.WaitFor(s.fd(), POLLIN, limits.pause)) {
      ReadAnswer(s.fd(), buffer.get(), kResponseBufferSize, deadline, timing);
      break;
    }
    if (timing.Now() - sent > limits.answer) break;
  }
  s = Socket();  // closed before the answer is looked at, as soon as it is complete

  return FirstCharactersOfBody(std::string_view(buffer.get(), kResponseBufferSize));
}

}  // namespace rondix
