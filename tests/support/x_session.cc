/*
 * Starts Xvfb and then openbox as child processes, and the constructor waits until each is ready.
 * Xvfb reports its display number through a pipe, and openbox's start-up command writes into a
 * FIFO in a temporary folder. A failure returns early; display() stays empty if it comes before
 * the number is read. The destructor stops openbox before the server and removes the folder.
 */
#include "support/x_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace rondix::fixture {
namespace {

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  // An unset PATH falls back to /usr/bin:/bin; empty entries are skipped.
  std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// Reaps the child after SIGTERM and sets pid to -1, so a second call, or a child never started,
// does nothing.
void Stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  pid = -1;
}

}  // namespace

XSession::XSession() {
  for (const char* program : {"Xvfb", "openbox"}) {
    if (!OnPath(program)) {
      missing_ = program;
      return;
    }
  }
  // Xvfb writes the number of the display it took to this pipe once it accepts clients.
  int number[2];
  if (pipe(number) != 0) return;
  server_ = fork();
  if (server_ == 0) {
    close(number[0]);
    const std::string fd = std::to_string(number[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x900x24", "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent's write end must be closed, or an Xvfb that fails would never let read() see end of
  // file.
  close(number[1]);
  std::string digits;
  char c = 0;
  while (read(number[0], &c, 1) == 1 && c != '\n') digits += c;
  close(number[0]);
  if (digits.empty()) return;
  display_ = ":" + digits;

  // openbox runs its start-up command once it manages the screen; the command opens a FIFO
  // this side waits on.
  char folder[] = "/tmp/rondix-x-XXXXXX";
  if (mkdtemp(folder) == nullptr) return;
  folder_ = folder;
  const std::string ready = folder_ + "/ready";
  if (mkfifo(ready.c_str(), 0600) != 0) return;
  manager_ = fork();
  if (manager_ == 0) {
    setenv("DISPLAY", display_.c_str(), 1);
    const std::string startup = "sh -c 'echo > " + ready + "'";
    execlp("openbox", "openbox", "--sm-disable", "--startup", startup.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  // Opening the FIFO for reading blocks until openbox's start-up command opens it for writing.
  const int fd = open(ready.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    [[maybe_unused]] const ssize_t n = read(fd, &c, 1);
    close(fd);
  }
}

XSession::~XSession() {
  Stop(manager_);
  Stop(server_);
  if (!folder_.empty()) {
    unlink((folder_ + "/ready").c_str());
    rmdir(folder_.c_str());
  }
}

}  // namespace rondix::fixture
