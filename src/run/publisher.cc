#include "run/publisher.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace rondix {

Publisher::Publisher(size_t capacity, Publish publish)
    : capacity_(std::max<size_t>(capacity, 1)),
      publish_(std::move(publish)),
      thread_([this] { Loop(); }) {}

Publisher::~Publisher() { Close(); }

void Publisher::Add(ConvertedFile file) {
  std::unique_lock<std::mutex> guard(mutex_);
  changed_.wait(guard, [this] { return held_ < capacity_; });
  // A file with nothing to flush and none before it still held is published here and now:
  // waking the thread for it costs more than publishing it, and an --update run over
  // unchanged files has nothing else. The thread is idle meanwhile, its queue empty.
  if (!file.output && held_ == 0) {
    guard.unlock();
    publish_(file);
    return;
  }
  ++held_;
  queue_.push_back(std::move(file));
  changed_.notify_all();
}

void Publisher::Close() {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void Publisher::Loop() {
  for (;;) {
    std::deque<ConvertedFile> group;
    {
      std::unique_lock<std::mutex> guard(mutex_);
      changed_.wait(guard, [this] { return !queue_.empty() || closing_; });
      if (queue_.empty()) return;
      group.swap(queue_);
    }
    std::vector<PendingOutput*> outputs;
    outputs.reserve(group.size());
    for (ConvertedFile& file : group) outputs.push_back(&file.output);
    PendingOutput::FlushAll(outputs);
    for (ConvertedFile& file : group) {
      publish_(file);
      file.output.Abandon();  // closes what the publishing left open
      {
        std::lock_guard<std::mutex> guard(mutex_);
        --held_;
      }
      changed_.notify_all();
    }
  }
}

}  // namespace rondix
