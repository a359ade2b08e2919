// The owner of a temporary file whose process has ended and been reaped: its id is free
// (until the system reuses it), so its temporaries count as stale.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include "platform/stale_temporaries.h"

namespace rondix::fixture {

inline TemporaryOwner EndedProcess() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  TemporaryOwner owner = ThisProcess();
  owner.pid = pid;
  owner.start = ProcessStartTime(pid).value_or(1);
  int status = 0;
  waitpid(pid, &status, 0);
  return owner;
}

}  // namespace rondix::fixture
