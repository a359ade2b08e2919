#include "run/publisher.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <latch>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "run/output_file.h"
#include "support/tga_writer.h"

namespace rondix {
namespace {

namespace fs = std::filesystem;

using fixture::ReadAll;

// A finished, unflushed output holding `content`, or a failed file when `content` is empty.
ConvertedFile Finished(const std::string& path, const std::string& content) {
  ConvertedFile file;
  file.outcome.facts.outputPath = path;
  if (content.empty()) return file;
  std::string error;
  file.output = WriteOutputWith(
      path,
      [&](int fd) {
        return write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
      },
      "cannot write", error);
  EXPECT_TRUE(file.output) << error;
  return file;
}

// Files come out in the order they went in, flushed and put in place whole, failed ones
// among them; while one is being put in place the others wait, never more than the capacity.
TEST(PublisherTest, PublishesInOrderAGroupAtATimeWithinItsCapacity) {
  fixture::ScratchFolder scratch;
  constexpr size_t kCapacity = 3;
  constexpr int kFiles = 12;
  std::latch firstHeld(1);
  std::latch release(1);
  std::atomic<int> added{0};
  std::vector<std::string> published;
  std::vector<bool> inPlace;
  int mostAhead = 0;
  {
    Publisher publisher(kCapacity, [&](ConvertedFile& file) {
      if (published.empty()) {
        firstHeld.count_down();
        release.wait();
      }
      mostAhead = std::max(mostAhead, added.load() - static_cast<int>(published.size()));
      std::string error;
      inPlace.push_back(file.output && file.output.Commit(error));
      published.push_back(file.outcome.facts.outputPath);
    });
    std::thread adder([&] {
      for (int i = 0; i < kFiles; ++i) {
        const std::string path = scratch.File(std::to_string(i) + ".png");
        publisher.Add(Finished(path, i % 5 == 4 ? "" : "picture " + std::to_string(i)));
        ++added;
      }
    });
    firstHeld.wait();
    // As many as it holds get in while the first is held; no more until it is out.
    while (added.load() < static_cast<int>(kCapacity)) std::this_thread::yield();
    release.count_down();
    adder.join();
    publisher.Close();
  }
  ASSERT_EQ(published.size(), static_cast<size_t>(kFiles));
  EXPECT_LE(mostAhead, static_cast<int>(kCapacity));
  for (int i = 0; i < kFiles; ++i) {
    const std::string path = scratch.File(std::to_string(i) + ".png");
    EXPECT_EQ(published[i], path);
    EXPECT_EQ(inPlace[i], i % 5 != 4) << i;
    EXPECT_EQ(ReadAll(path), i % 5 == 4 ? "" : "picture " + std::to_string(i)) << i;
  }
  // Only the written files: no temporary is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), fs::directory_iterator()),
            kFiles - 2);
}

// A file with nothing to flush goes out on the thread that adds it when nothing is held
// before it, and behind a held file it waits its turn on the publisher's thread.
TEST(PublisherTest, AFileWithoutOutputGoesOutAtOnceOnlyWhenNothingIsHeld) {
  fixture::ScratchFolder scratch;
  const std::thread::id adding = std::this_thread::get_id();
  std::latch held(1);
  std::latch release(1);
  std::vector<std::string> published;
  std::vector<bool> onAddingThread;
  Publisher publisher(4, [&](ConvertedFile& file) {
    const std::string& path = file.outcome.facts.outputPath;
    if (path.ends_with("hold.png")) {
      held.count_down();
      release.wait();
    }
    published.push_back(path);
    onAddingThread.push_back(std::this_thread::get_id() == adding);
    std::string error;
    if (file.output) file.output.Commit(error);
  });
  publisher.Add(Finished(scratch.File("first.png"), ""));
  ASSERT_EQ(published.size(), 1u);  // already out when Add returns
  publisher.Add(Finished(scratch.File("hold.png"), "picture"));
  held.wait();
  publisher.Add(Finished(scratch.File("behind.png"), ""));
  EXPECT_EQ(published.size(), 1u);  // waits for the held file
  release.count_down();
  publisher.Close();
  EXPECT_EQ(published,
            (std::vector<std::string>{scratch.File("first.png"), scratch.File("hold.png"),
                                      scratch.File("behind.png")}));
  EXPECT_EQ(onAddingThread, (std::vector<bool>{true, false, false}));
}

}  // namespace
}  // namespace rondix
