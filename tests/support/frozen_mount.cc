#include "support/frozen_mount.h"

#include <fcntl.h>
#include <linux/fuse.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rondix::fixture {
namespace {

constexpr uint64_t kRoot = FUSE_ROOT_ID;
constexpr uint64_t kCreated = 2;  // the node of the one file ever created
constexpr uint32_t kMaxWrite = 64 * 1024;

void Reply(int fd, uint64_t unique, int error, const void* body = nullptr, size_t size = 0) {
  fuse_out_header header{};
  header.unique = unique;
  header.error = -error;
  header.len = static_cast<uint32_t>(sizeof header + (error == 0 ? size : 0));
  iovec parts[2] = {{&header, sizeof header}, {const_cast<void*>(body), size}};
  [[maybe_unused]] ssize_t n = writev(fd, parts, error == 0 && size != 0 ? 2 : 1);
}

fuse_attr AttrOf(uint64_t node) {
  fuse_attr attr{};
  attr.ino = node;
  attr.mode = node == kRoot ? S_IFDIR | 0755 : S_IFREG | 0644;
  attr.nlink = node == kRoot ? 2 : 1;
  attr.uid = getuid();
  attr.gid = getgid();
  attr.blksize = 4096;
  return attr;
}

// The server's loop, in the child: an empty folder that takes one new file and then stops
// answering. Only system calls here; the buffer was made before the fork.
[[noreturn]] void Serve(int fd, char* buffer, size_t size) {
  for (;;) {
    const ssize_t n = read(fd, buffer, size);
    if (n < 0 && (errno == EINTR || errno == ENOENT)) continue;      // ENOENT: request withdrawn
    if (n < static_cast<ssize_t>(sizeof(fuse_in_header))) _exit(0);  // unmounted
    fuse_in_header in{};
    std::memcpy(&in, buffer, sizeof in);
    switch (in.opcode) {
      case FUSE_INIT: {
        fuse_init_in init{};
        std::memcpy(&init, buffer + sizeof in, sizeof init);
        fuse_init_out out{};
        out.major = FUSE_KERNEL_VERSION;
        out.minor = FUSE_KERNEL_MINOR_VERSION;
        out.max_readahead = init.max_readahead;
        out.max_write = kMaxWrite;
        Reply(fd, in.unique, 0, &out, sizeof out);
        break;
      }
      case FUSE_GETATTR: {
        fuse_attr_out out{};
        out.attr = AttrOf(in.nodeid);
        Reply(fd, in.unique, 0, &out, sizeof out);
        break;
      }
      case FUSE_LOOKUP: Reply(fd, in.unique, ENOENT); break;
      case FUSE_OPENDIR: {
        fuse_open_out out{};
        out.fh = 1;
        Reply(fd, in.unique, 0, &out, sizeof out);
        break;
      }
      case FUSE_READDIR: Reply(fd, in.unique, 0); break;  // nothing in it
      case FUSE_RELEASEDIR:
      case FUSE_RELEASE:
      case FUSE_FLUSH: Reply(fd, in.unique, 0); break;
      case FUSE_STATFS: {
        fuse_statfs_out out{};
        out.st.bsize = 4096;
        out.st.frsize = 4096;
        out.st.namelen = 255;
        Reply(fd, in.unique, 0, &out, sizeof out);
        break;
      }
      case FUSE_CREATE: {
        struct {
          fuse_entry_out entry;
          fuse_open_out open;
        } out{};
        out.entry.nodeid = kCreated;
        out.entry.attr = AttrOf(kCreated);
        out.open.fh = 2;
        // No flush when the file is closed: a writer that is killed then ends at once, as a
        // kill ends one waiting for a frozen server (a flush would wait for the server even
        // then).
        out.open.open_flags = FOPEN_NOFLUSH;
        Reply(fd, in.unique, 0, &out, sizeof out);
        raise(SIGSTOP);  // frozen: nothing more is read
        break;
      }
      case FUSE_FORGET:
      case FUSE_BATCH_FORGET:
      case FUSE_INTERRUPT: break;  // no answer expected
      default: Reply(fd, in.unique, ENOSYS); break;
    }
  }
}

}  // namespace

FrozenMount::FrozenMount(const std::string& folder) : folder_(folder) {
  mkdir(folder.c_str(), 0755);
  const int fd = open("/dev/fuse", O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    unavailable_ = std::string("FUSE is not available here: /dev/fuse: ") + std::strerror(errno);
    return;
  }
  const std::string options = "fd=" + std::to_string(fd) +
                              ",rootmode=40000,user_id=" + std::to_string(getuid()) +
                              ",group_id=" + std::to_string(getgid());
  if (mount("rondix-frozen", folder.c_str(), "fuse", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
    unavailable_ = std::string("cannot mount a FUSE file system here: ") + std::strerror(errno);
    close(fd);
    return;
  }
  mounted_ = true;
  constexpr size_t kBuffer = kMaxWrite + 4096;  // a write's data and its header
  char* buffer = new char[kBuffer];
  server_ = fork();
  if (server_ == 0) Serve(fd, buffer, kBuffer);
  delete[] buffer;
  close(fd);  // the server's alone, so its end aborts the connection
  if (server_ < 0) unavailable_ = std::string("fork: ") + std::strerror(errno);
}

FrozenMount::~FrozenMount() {
  if (server_ > 0) {
    kill(server_, SIGKILL);
    waitpid(server_, nullptr, 0);
  }
  if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
}

bool FrozenMount::WaitUntilFrozen() {
  int status = 0;
  while (waitpid(server_, &status, WUNTRACED) < 0) {
    if (errno != EINTR) return false;
  }
  if (WIFSTOPPED(status)) return true;
  server_ = -1;  // it ended
  return false;
}

}  // namespace rondix::fixture
