#include "run/run_order.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rondix {
namespace {

TEST(RunOrderTest, SettlesInInputOrderWhateverTheFinishingOrder) {
  std::vector<size_t> settled;
  RunOrder order(4, [&](size_t index) { settled.push_back(index); });
  order.Finish(2);
  order.Finish(3);
  EXPECT_TRUE(settled.empty());
  order.Finish(0);
  EXPECT_EQ(settled, (std::vector<size_t>{0}));
  order.Finish(1);
  EXPECT_EQ(settled, (std::vector<size_t>{0, 1, 2, 3}));
  EXPECT_EQ(order.settled(), 4u);
}

TEST(RunOrderTest, GoesOnFarPastItsWindowAsLongAsFilesCome) {
  // Each pair finishes second file first; a window of 3 is reused hundreds of times over.
  std::vector<size_t> settled;
  RunOrder order(3, [&](size_t index) { settled.push_back(index); });
  constexpr size_t kFiles = 1000;
  for (size_t i = 0; i < kFiles; i += 2) {
    order.WaitToStart(i);
    order.WaitToStart(i + 1);
    order.Finish(i + 1);
    EXPECT_EQ(order.settled(), i);
    order.Finish(i);
  }
  ASSERT_EQ(settled.size(), kFiles);
  for (size_t i = 0; i < kFiles; ++i) ASSERT_EQ(settled[i], i);
}

TEST(RunOrderTest, WaitersGoOnOnceTheFilesBeforeThemAreSettled) {
  // Workers finish in reverse order; each waits for the files before it first, as a name
  // with a counter does, so the order of work is forced to be the input order.
  constexpr size_t kFiles = 8;
  std::vector<size_t> seen;  // written only while the earlier files are settled
  std::vector<size_t> settled;
  RunOrder order(kFiles, [&](size_t index) { settled.push_back(index); });
  std::vector<std::thread> workers;
  for (size_t i = kFiles; i-- > 0;) {
    workers.emplace_back([&, i] {
      order.WaitToStart(i);
      order.WaitForEarlier(i);
      seen.push_back(i);
      order.Finish(i);
    });
  }
  for (std::thread& worker : workers) worker.join();
  std::vector<size_t> expected;
  for (size_t i = 0; i < kFiles; ++i) expected.push_back(i);
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(settled, expected);
}

TEST(RunOrderTest, WindowHoldsBackFilesTooFarAhead) {
  // What happens, in order: the window holding file 2 back, files being settled, file 2
  // beginning. The test goes on once file 2 is either held or has begun.
  std::mutex lock;
  std::vector<std::string> events;
  std::promise<void> heldOrBegun;
  std::once_flag told;
  const auto note = [&](const std::string& event) {
    {
      std::lock_guard guard(lock);
      events.push_back(event);
    }
    std::call_once(told, [&] { heldOrBegun.set_value(); });
  };
  RunOrder order(
      2, [&](size_t index) { note("settled " + std::to_string(index)); },
      [&](size_t index) { note("held " + std::to_string(index)); });
  order.WaitToStart(0);  // inside the window: both return at once
  order.WaitToStart(1);
  order.Finish(1);  // finished, but file 0 is not: the window still starts at file 0
  std::thread third([&] {
    order.WaitToStart(2);
    note("began 2");
  });
  heldOrBegun.get_future().wait();
  order.Finish(0);
  third.join();
  EXPECT_EQ(events, (std::vector<std::string>{"held 2", "settled 0", "settled 1", "began 2"}));
}

}  // namespace
}  // namespace rondix

namespace rondix {
namespace {

// Every file of the window may hold three descriptors; 32 stay for the rest of the process.
TEST(DescriptorWindowTest, FilesHeldOpenFitTheDescriptorsLeft) {
  struct Case {
    size_t left;
    size_t window;
  } cases[] = {
      {0, 1}, {20, 1}, {35, 1}, {38, 2}, {248, 72}, {1000, 322}, {1048000, 349322},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DescriptorWindow(c.left), c.window) << c.left;
    if (c.window > 1) {
      EXPECT_LE(c.window * kDescriptorsPerFile + kReservedDescriptors, c.left);
    }
  }
}

}  // namespace
}  // namespace rondix
