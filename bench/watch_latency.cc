// Writes copies of a TGA file into a watched folder one by one and prints, for each, the
// milliseconds from its close to its PNG being put in place beside it (renamed or closed
// there), one number a line; "missed" when no PNG came within 30 s. What bench/watch
// compares between a watch and an inotifywait loop.
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

double NowMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Waits for `name` to be renamed or written in the folder watched by `fd`.
bool WaitFor(int fd, const std::string& name) {
  alignas(inotify_event) char buffer[16 * 1024];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 30000) <= 0) return false;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    for (ssize_t at = 0; at < n;) {
      inotify_event event;
      std::memcpy(&event, buffer + at, sizeof event);
      if (event.len != 0 && name == buffer + at + sizeof event) return true;
      at += static_cast<ssize_t>(sizeof event + event.len);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: bench_watch_latency FOLDER PICTURE.tga COUNT\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::ifstream in(argv[2], std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  const int count = std::atoi(argv[3]);
  const int fd = inotify_init1(IN_CLOEXEC);
  if (bytes.empty() || fd < 0 ||
      inotify_add_watch(fd, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
    return 1;
  }
  for (int i = 0; i < count; ++i) {
    const std::string name = "w" + std::to_string(i);
    std::FILE* out = std::fopen((folder + "/" + name + ".tga").c_str(), "wb");
    if (out == nullptr) return 1;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    const double closed = NowMs();
    if (WaitFor(fd, name + ".png")) {
      std::printf("%.2f\n", NowMs() - closed);
    } else {
      std::printf("missed\n");
    }
    std::fflush(stdout);
  }
  return 0;
}
