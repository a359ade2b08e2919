#include "platform/open_external.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/open_files_limit.h"

namespace rondix {
namespace {

// In a forked child: only async-signal-safe calls from here on.
void DetachFromUs() {
  setsid();  // no terminal signals from our console
  int null = open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    if (null > STDERR_FILENO) close(null);
  }
}

[[noreturn]] void RunOpener(char* const argv[], int report) {
  RestoreOpenFilesLimit();
  execvp(argv[0], argv);
  int err = errno;
  if (report >= 0) (void)!write(report, &err, sizeof err);
  _exit(127);
}

void WaitForChild(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

bool OpenExternal(const std::string& target) { return OpenExternalWith("xdg-open", target); }

bool OpenExternalWith(const std::string& program, const std::string& target) {
  if (program.empty() || target.empty()) return false;
  // Reports the errno of a failed start; closed unread when exec succeeds (close-on-exec).
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(target.c_str()),
                        nullptr};

  pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (child == 0) {
    // Two forks: the opener is adopted by init, so it never lingers as our zombie and we
    // need not wait for it.
    close(report[0]);
    pid_t grandchild = fork();
    if (grandchild < 0) {
      int err = errno;
      (void)!write(report[1], &err, sizeof err);
      _exit(1);
    }
    if (grandchild > 0) _exit(0);
    DetachFromUs();
    RunOpener(argv, report[1]);
  }

  close(report[1]);
  WaitForChild(child);
  int err = 0;
  ssize_t n;
  do {
    n = read(report[0], &err, sizeof err);
  } while (n < 0 && errno == EINTR);
  close(report[0]);
  return n == 0;
}

int OpenExternalWatched(const std::string& program, const std::string& target) {
  if (program.empty() || target.empty()) return -1;
  int ended[2];
  if (pipe2(ended, O_CLOEXEC) != 0) return -1;
  char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(target.c_str()),
                        nullptr};

  pid_t child = fork();
  if (child < 0) {
    close(ended[0]);
    close(ended[1]);
    return -1;
  }
  if (child == 0) {
    // The grandchild, adopted by init, waits for the opener and writes how it ended; the
    // opener itself never holds the pipe (close-on-exec), nor does what it starts.
    close(ended[0]);
    pid_t watcher = fork();
    if (watcher != 0) _exit(0);
    DetachFromUs();
    const pid_t opener = fork();
    if (opener == 0) RunOpener(argv, -1);
    int code = 127;
    int status = 0;
    if (opener > 0) {
      while (waitpid(opener, &status, 0) < 0 && errno == EINTR) {
      }
      code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    (void)!write(ended[1], &code, sizeof code);
    _exit(0);
  }

  close(ended[1]);
  WaitForChild(child);
  return ended[0];
}

int OpenerStatus(int fd) {
  if (fd < 0) return -1;
  int code = -1;
  ssize_t n;
  do {
    n = read(fd, &code, sizeof code);
  } while (n < 0 && errno == EINTR);
  close(fd);
  return n == static_cast<ssize_t>(sizeof code) ? code : -1;
}

}  // namespace rondix
