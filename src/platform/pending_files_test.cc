#include "platform/pending_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/tga_writer.h"

namespace rondix {
namespace {

using fixture::ScratchFolder;
namespace fs = std::filesystem;

// Runs `body` in a child process (a stop marks the whole process) and gives its exit status,
// or -1 when it did not exit.
int InChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Make(int folderFd, const std::string& name) {
  const int fd = openat(folderFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  close(fd);
  return true;
}

// Far more files than the 512 slots the record once had, all at once: every one is
// recorded, and a stop removes every one still recorded.
TEST(PendingFiles, TheRecordGrowsWithTheFilesWrittenAtOnce) {
  ScratchFolder dir;
  const int status = InChild([&] {
    const int folder = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::vector<PendingFile*> files;
    for (int i = 0; i < 2000; ++i) {
      const std::string name = "t" + std::to_string(i);
      PendingFile* file = RegisterPendingFile(folder, name);
      if (file == nullptr || !Make(folder, name) || !PendingFileMade(file)) return 1;
      files.push_back(file);
    }
    // The first half is done with, as a rename would leave it: recorded no more.
    for (int i = 0; i < 1000; ++i) {
      if (unlinkat(folder, ("t" + std::to_string(i)).c_str(), 0) != 0) return 2;
      ForgetPendingFile(files[static_cast<size_t>(i)]);
    }
    AbandonPendingFiles();
    if (RegisterPendingFile(folder, "late") != nullptr) return 3;
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

// Several threads record, make and forget files while another stops: no file outlives the
// stop, and nothing is made after it.
TEST(PendingFiles, AStopAmongManyWritersLeavesNoFile) {
  ScratchFolder dir;
  const int status = InChild([&] {
    const int folder = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::atomic<int> made{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < 8; ++w) {
      writers.emplace_back([&, w] {
        for (int i = 0;; ++i) {
          const std::string name = "w" + std::to_string(w) + "-" + std::to_string(i);
          PendingFile* file = RegisterPendingFile(folder, name);
          if (file == nullptr) return;  // stopping
          if (!Make(folder, name)) {
            ForgetPendingFile(file);
            continue;
          }
          ++made;
          // Every other file is still being written when the stop comes; the rest are done
          // with, or made too late, and removed by their writer.
          if (PendingFileMade(file) && i % 2 == 1) continue;
          unlinkat(folder, name.c_str(), 0);
          ForgetPendingFile(file);
        }
      });
    }
    while (made.load() < 200) std::this_thread::yield();  // the writers are busy
    AbandonPendingFiles();
    for (std::thread& writer : writers) writer.join();
    return 0;
  });
  EXPECT_EQ(status, 0);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir.path())) left.push_back(entry.path());
  EXPECT_TRUE(left.empty()) << left.size() << " left, first " << left.front();
}

// True when thread `tid` of this process sleeps in the kernel.
bool Asleep(pid_t tid) {
  std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const size_t end = line.rfind(") ");
  return end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'S';
}

std::atomic<bool> exitInHandler{false};
void StopHandler(int) {
  AbandonPendingFiles();
  if (exitInHandler.load()) _exit(0);
}

// A stop that lands while a file is being made, between its record and its making. Each case
// ends the child the way the console does: at once, without the writer cleaning up, so only
// the stop itself can have removed the file.
TEST(PendingFiles, AStopWhileAFileIsMadeNeverLeavesIt) {
  enum class Stop { OtherThread, HandlerAfterMaking, HandlerBeforeMaking };
  for (const Stop stop : {Stop::OtherThread, Stop::HandlerAfterMaking, Stop::HandlerBeforeMaking}) {
    ScratchFolder dir;
    const int status = InChild([&] {
      const int folder = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      PendingFile* file = RegisterPendingFile(folder, "t");
      if (file == nullptr) return 1;
      switch (stop) {
        case Stop::OtherThread: {
          // The maker makes the file only after the stop has begun, and never removes it; the
          // stopper ends the process once its walk is over and the making too. Meanwhile it
          // sleeps: a making on a mount that does not answer may last until the next signal.
          std::atomic<bool> made{false};
          std::atomic<pid_t> stopper{0};
          std::thread([&] {
            stopper = gettid();
            AbandonPendingFiles();
            while (!made.load()) std::this_thread::yield();
            _exit(0);
          }).detach();
          while (!PendingFilesAbandoned()) std::this_thread::yield();
          while (!Asleep(stopper.load())) std::this_thread::yield();
          if (!Make(folder, "t")) return 2;
          PendingFileMade(file);
          made = true;
          pause();  // the stopper ends the process
          return 3;
        }
        case Stop::HandlerAfterMaking:
          exitInHandler = true;
          signal(SIGUSR1, StopHandler);
          if (!Make(folder, "t")) return 2;
          raise(SIGUSR1);
          return 3;
        case Stop::HandlerBeforeMaking:
          // The handler returns; the maker is told the stop came and removes what it made.
          signal(SIGUSR1, StopHandler);
          raise(SIGUSR1);
          if (!Make(folder, "t")) return 2;
          if (PendingFileMade(file)) return 4;
          unlinkat(folder, "t", 0);
          ForgetPendingFile(file);
          return 0;
      }
      return 5;
    });
    EXPECT_EQ(status, 0) << static_cast<int>(stop);
    EXPECT_TRUE(fs::is_empty(dir.path())) << static_cast<int>(stop);
  }
}

TEST(PendingFiles, WritingMayStartAgainAfterAStop) {
  ScratchFolder dir;
  const int status = InChild([&] {
    const int folder = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    AbandonPendingFiles();
    if (RegisterPendingFile(folder, "t") != nullptr || !PendingFilesAbandoned()) return 1;
    AllowPendingFilesAgain();
    PendingFile* file = RegisterPendingFile(folder, "t");
    if (file == nullptr || !Make(folder, "t") || !PendingFileMade(file)) return 2;
    ForgetPendingFile(file);
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(fs::exists(dir.File("t")));
}

}  // namespace
}  // namespace rondix
