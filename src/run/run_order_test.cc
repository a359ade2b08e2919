#include "run/run_order.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace rondix {
namespace {

TEST(RunOrderTest, SettlesInInputOrderWhateverTheFinishingOrder) {
  std::vector<size_t> settled;
  RunOrder order(4, 4, [&](size_t index) { settled.push_back(index); });
  order.Finish(2);
  order.Finish(3);
  EXPECT_TRUE(settled.empty());
  order.Finish(0);
  EXPECT_EQ(settled, (std::vector<size_t>{0}));
  order.Finish(1);
  EXPECT_EQ(settled, (std::vector<size_t>{0, 1, 2, 3}));
  EXPECT_EQ(order.settled(), 4u);
}

TEST(RunOrderTest, WaitersGoOnOnceTheFilesBeforeThemAreSettled) {
  // Workers finish in reverse order; each waits for the files before it first, as a name
  // with a counter does, so the order of work is forced to be the input order.
  constexpr size_t kFiles = 8;
  std::vector<size_t> seen;  // written only while the earlier files are settled
  std::vector<size_t> settled;
  RunOrder order(kFiles, kFiles, [&](size_t index) { settled.push_back(index); });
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
  std::atomic<bool> started{false};
  RunOrder order(3, 2, {});
  order.WaitToStart(1);  // inside the window: returns at once
  std::thread third([&] {
    order.WaitToStart(2);
    started = true;
  });
  order.Finish(1);
  EXPECT_FALSE(started.load());  // file 0 is still unsettled, so file 2 cannot begin
  order.Finish(0);
  third.join();
  EXPECT_TRUE(started.load());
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
