#include "run/job_feed.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

namespace rondix {
namespace {

std::vector<FileJob> Jobs(std::initializer_list<const char*> names) {
  std::vector<FileJob> jobs;
  for (const char* name : names) jobs.push_back({name, "", std::nullopt});
  return jobs;
}

std::vector<std::string> Names(const std::vector<FileJob>& jobs) {
  std::vector<std::string> names;
  for (const FileJob& job : jobs) names.push_back(job.inputPath);
  return names;
}

TEST(JobFeedTest, AListGivesItsFilesInOrderThenEnds) {
  JobFeed feed(Jobs({"a.tga", "b.tga"}));
  EXPECT_TRUE(feed.closed());
  const auto a = feed.Take();
  const auto b = feed.Take();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->index, 0u);
  EXPECT_EQ(b->job.inputPath, "b.tga");
  EXPECT_EQ(b->index, 1u);
  EXPECT_FALSE(feed.Take());
  EXPECT_EQ(feed.size(), 2u);
}

TEST(JobFeedTest, AWorkerWaitsForFilesAddedLaterAndSaysOnceThatTheFeedRanOut) {
  std::promise<void> waiting;
  int toldEmpty = 0;  // by the worker only, read after it is joined
  JobFeed feed([&] {
    if (++toldEmpty == 1) waiting.set_value();
  });
  std::vector<std::string> taken;
  std::thread worker([&] {
    while (auto file = feed.Take())
      taken.push_back(std::to_string(file->index) + file->job.inputPath);
  });
  waiting.get_future().wait();  // the worker found nothing and waits
  feed.Add(Jobs({"a.tga", "b.tga", "c.tga"}));
  feed.Close();
  worker.join();
  EXPECT_EQ(taken, (std::vector<std::string>{"0a.tga", "1b.tga", "2c.tga"}));
  // Told when it first waited; at most once more, had it run out again before the close.
  EXPECT_GE(toldEmpty, 1);
  EXPECT_LE(toldEmpty, 2);
  EXPECT_EQ(feed.size(), 3u);
}

TEST(JobFeedTest, ACloseWakesAWaitingWorker) {
  std::promise<void> waiting;
  int told = 0;
  JobFeed feed([&] {
    ++told;
    waiting.set_value();
  });
  std::thread one([&] { EXPECT_FALSE(feed.Take()); });
  waiting.get_future().wait();
  feed.Close();
  one.join();
  EXPECT_FALSE(feed.Take());  // closed: no wait, nothing told
  EXPECT_EQ(told, 1);
}

TEST(JobFeedTest, FilesNotBegunAreLeftInTheRunsOrder) {
  JobFeed feed(Jobs({"a.tga", "b.tga", "c.tga", "d.tga"}));
  auto a = feed.Take();
  auto b = feed.Take();
  auto c = feed.Take();
  ASSERT_TRUE(a && b && c);
  // A stop: b was begun, c and a were not (given back in any order), d never taken.
  feed.GiveBack(std::move(*c));
  feed.GiveBack(std::move(*a));
  EXPECT_EQ(Names(feed.Left()), (std::vector<std::string>{"a.tga", "c.tga", "d.tga"}));
  EXPECT_TRUE(feed.Left().empty());
}

}  // namespace
}  // namespace rondix
