#include "platform/stop_signals.h"

#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <latch>
#include <thread>

#include <gtest/gtest.h>

namespace rondix {
namespace {

bool Blocked(int signal) {
  sigset_t mask;
  pthread_sigmask(SIG_SETMASK, nullptr, &mask);
  return sigismember(&mask, signal) == 1;
}

TEST(StopSignals, EachStopSignalReachesTheCallbackOnItsOwnThread) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    ASSERT_FALSE(Blocked(signal));
    std::latch arrived(1);
    std::atomic<int> received{0};
    std::thread::id callbackThread;
    {
      StopSignals stop([&](int number) {
        callbackThread = std::this_thread::get_id();
        received = number;
        arrived.count_down();
      });
      ASSERT_TRUE(stop.active());
      EXPECT_TRUE(Blocked(signal));
      // Threads started afterwards inherit the mask, so none of them can take the signal.
      std::thread([&] { EXPECT_TRUE(Blocked(signal)); }).join();
      ASSERT_EQ(kill(getpid(), signal), 0);  // to the process, as a shell or kill(1) sends it
      arrived.wait();
    }
    EXPECT_EQ(received, signal);
    EXPECT_NE(callbackThread, std::this_thread::get_id());
    EXPECT_FALSE(Blocked(signal)) << "the old mask is back";
  }
}

TEST(StopSignals, EndsCleanlyWhenNoSignalCame) {
  std::atomic<int> calls{0};
  {
    StopSignals stop([&](int) { ++calls; });
  }
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(Blocked(SIGTERM));
}

// In a child process: the first signal's reaction sticks in the kernel (a read nothing will
// ever answer); a second signal still ends the process, with 128 + its number, on either route.
TEST(StopSignals, ASecondSignalEndsTheProcessWhileTheFirstReactionIsStuck) {
  for (const StopSignals::Route route : {StopSignals::Route::Blocked, StopSignals::Route::Caught}) {
    int reached[2];
    ASSERT_EQ(pipe(reached), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      int never[2];
      if (pipe(never) != 0) _exit(1);
      StopSignals stop(
          [&](int) {
            [[maybe_unused]] ssize_t n = write(reached[1], "r", 1);
            char byte;
            n = read(never[0], &byte, 1);  // no one writes: stuck here
            _exit(2);
          },
          route);
      if (!stop.active()) _exit(3);
      kill(getpid(), SIGTERM);
      for (;;) pause();  // the signal thread ends the process
    }
    close(reached[1]);
    char byte = 0;
    ASSERT_EQ(read(reached[0], &byte, 1), 1) << "the reaction began";
    close(reached[0]);
    kill(pid, SIGHUP);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGHUP);
  }
}

bool DefaultAction(int signal) {
  struct sigaction action {};
  sigaction(signal, nullptr, &action);
  return action.sa_handler == SIG_DFL;
}

// The desktop's route: caught by a handler, nothing blocked, so threads that existed before
// are covered and programs started meanwhile take the signals as usual.
TEST(StopSignals, CaughtSignalsReachTheCallbackWithoutBlockingAny) {
  std::latch earlierReady(1);
  std::latch release(1);
  std::thread earlier([&] {  // a thread of the toolkit, started first
    earlierReady.count_down();
    release.wait();
  });
  earlierReady.wait();
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    ASSERT_TRUE(DefaultAction(signal));
    std::latch arrived(1);
    std::atomic<int> received{0};
    std::thread::id callbackThread;
    {
      StopSignals stop(
          [&](int number) {
            callbackThread = std::this_thread::get_id();
            received = number;
            arrived.count_down();
          },
          StopSignals::Route::Caught);
      ASSERT_TRUE(stop.active());
      EXPECT_FALSE(Blocked(signal));
      EXPECT_FALSE(DefaultAction(signal));
      ASSERT_EQ(kill(getpid(), signal), 0);
      arrived.wait();
    }
    EXPECT_EQ(received, signal);
    EXPECT_NE(callbackThread, std::this_thread::get_id());
    EXPECT_TRUE(DefaultAction(signal)) << "the old handler is back";
  }
  release.count_down();
  earlier.join();
}

TEST(StopSignals, OneCaughtRouteAtATime) {
  StopSignals first([](int) {}, StopSignals::Route::Caught);
  EXPECT_TRUE(first.active());
  {
    StopSignals second([](int) {}, StopSignals::Route::Caught);
    EXPECT_FALSE(second.active());
  }
  EXPECT_FALSE(DefaultAction(SIGTERM)) << "the first one's handler stays";
}

}  // namespace
}  // namespace rondix
