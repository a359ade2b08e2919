// Putting settled files in place on a thread of its own, in input order, a group at a time:
// the files settled while the last group was being put in place are flushed to disk together
// (PendingOutput::FlushAll: one flush per file system instead of one per file), then each is
// renamed over its target and reported. Workers never wait for a disk flush and the run
// order's lock is never held across one; when files come slower than the disk takes them,
// each goes out alone, as soon as it is settled.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "run/pipeline.h"

namespace rondix {

class Publisher {
 public:
  // Called for each file in input order, once the file's output (if any) is flushed; it puts
  // the file in place and reports it. On the publisher's thread, or for a file without an
  // output that no other file waits before, on the thread that adds it.
  using Publish = std::function<void(ConvertedFile& file)>;

  // At most `capacity` files (each holding its temporary file open) wait or are being put
  // in place at once.
  Publisher(size_t capacity, Publish publish);
  ~Publisher();
  Publisher(const Publisher&) = delete;
  Publisher& operator=(const Publisher&) = delete;

  // Queues a settled file, blocking while `capacity` files are held. Files are added one at
  // a time, in input order.
  void Add(ConvertedFile file);

  // Returns once every queued file is published; the thread then ends.
  void Close();

 private:
  void Loop();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<ConvertedFile> queue_;
  size_t held_ = 0;  // queued or being published
  bool closing_ = false;
  const size_t capacity_;
  const Publish publish_;
  std::thread thread_;
};

}  // namespace rondix
