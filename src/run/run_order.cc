/*
 * A ring of finished flags one window wide is kept with a count of settled files. Finish settles
 * each finished file that is next in order, then wakes threads waiting in WaitToStart and
 * WaitForEarlier.
 */
#include "run/run_order.h"

#include <algorithm>

namespace rondix {

size_t DescriptorWindow(size_t descriptorsLeft) {
  // For example, 41 descriptors left give (41 - 32) / 3 = 3 files; 35 or fewer give 1.
  if (descriptorsLeft <= kReservedDescriptors + kDescriptorsPerFile) return 1;
  return (descriptorsLeft - kReservedDescriptors) / kDescriptorsPerFile;
}

RunOrder::RunOrder(size_t window, Settle settle, Held held)
    : finished_(std::max<size_t>(window, 1), false),
      window_(std::max<size_t>(window, 1)),
      settle_(std::move(settle)),
      held_(std::move(held)) {}

void RunOrder::WaitToStart(size_t index) {
  std::unique_lock lock(mutex_);
  const auto inWindow = [&] { return index < settled_ + window_; };
  if (!inWindow() && held_) held_(index);
  changed_.wait(lock, inWindow);
}

void RunOrder::WaitForEarlier(size_t index) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return settled_ >= index; });
}

void RunOrder::Finish(size_t index) {
  std::lock_guard lock(mutex_);
  finished_[index % window_] = true;
  bool moved = false;
  // Slots never clash, because WaitToStart keeps every started index below settled_ + window_.
  while (finished_[settled_ % window_]) {
    finished_[settled_ % window_] = false;
    if (settle_) settle_(settled_);
    ++settled_;
    moved = true;
  }
  if (moved) changed_.notify_all();
}

size_t RunOrder::settled() const {
  std::lock_guard lock(mutex_);
  return settled_;
}

}  // namespace rondix
