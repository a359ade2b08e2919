/*
 * Keeps a run's FileJobs in a deque guarded by a mutex, which workers drain through Take while
 * waiting on one condition variable that Add and Close wake. Each taken job gets a running index.
 * Jobs given back after a stop are sorted by that index, so Left returns the files never begun in
 * run order.
 */
#include "run/job_feed.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace rondix {

std::vector<FileJob> JobsOf(const InputList& inputs) {
  std::vector<FileJob> jobs;
  jobs.reserve(inputs.size());
  for (const auto& [path, entry] : inputs) {
    jobs.push_back({entry.ShownPath(path), entry.relativeSubfolder, entry.modified});
  }
  return jobs;
}

JobFeed::JobFeed(std::function<void()> onEmpty) : onEmpty_(std::move(onEmpty)) {}

JobFeed::JobFeed(std::vector<FileJob> jobs)
    : waiting_(std::make_move_iterator(jobs.begin()), std::make_move_iterator(jobs.end())),
      closed_(true) {}

void JobFeed::Add(std::vector<FileJob> jobs) {
  if (jobs.empty()) return;
  {
    std::lock_guard lock(mutex_);
    std::move(jobs.begin(), jobs.end(), std::back_inserter(waiting_));
    // Cleared so that the next time the feed runs dry, onEmpty is told again.
    toldEmpty_ = false;
  }
  changed_.notify_all();
}

void JobFeed::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  changed_.notify_all();
}

bool JobFeed::closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

bool JobFeed::empty() const {
  std::lock_guard lock(mutex_);
  return waiting_.empty();
}

size_t JobFeed::size() const {
  std::lock_guard lock(mutex_);
  // Given-back files are not added again, since taken_ already counts them.
  return taken_ + waiting_.size();
}

std::optional<JobFeed::Taken> JobFeed::Take() {
  std::unique_lock lock(mutex_);
  if (waiting_.empty() && !closed_ && !toldEmpty_ && onEmpty_) {
    toldEmpty_ = true;
    // The flag is set before the lock is dropped, so only one worker calls onEmpty for this
    // run-out. The callback may also call Add or Close, which lock the same mutex.
    lock.unlock();
    onEmpty_();
    lock.lock();
  }
  changed_.wait(lock, [this] { return !waiting_.empty() || closed_; });
  if (waiting_.empty()) return std::nullopt;
  Taken taken{taken_++, std::move(waiting_.front())};
  waiting_.pop_front();
  return taken;
}

void JobFeed::GiveBack(Taken taken) {
  std::lock_guard lock(mutex_);
  givenBack_.push_back(std::move(taken));
}

std::vector<FileJob> JobFeed::Left() {
  std::lock_guard lock(mutex_);
  std::sort(givenBack_.begin(), givenBack_.end(),
            [](const Taken& a, const Taken& b) { return a.index < b.index; });
  std::vector<FileJob> left;
  left.reserve(givenBack_.size() + waiting_.size());
  for (Taken& taken : givenBack_) left.push_back(std::move(taken.job));
  std::move(waiting_.begin(), waiting_.end(), std::back_inserter(left));
  givenBack_.clear();
  waiting_.clear();
  return left;
}

}  // namespace rondix
