// Input order for a run with several workers: files finish in any order, but each is
// settled (put in place, counted, reported) only after every file before it, so names,
// counters and printed lines are those of a run that converts one file after another.
//
// A file that needs the outcome of the files before it (a name with a counter) waits for
// them; a worker never runs more than `window` files ahead of the oldest unsettled one, so
// what waits to be settled stays bounded however long the list is.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace rondix {

class RunOrder {
 public:
  // Called for each file in input order, one at a time, with the order's lock held.
  using Settle = std::function<void(size_t index)>;

  RunOrder(size_t files, size_t window, Settle settle);

  // Blocks until file `index` is fewer than `window` files after the oldest unsettled one.
  void WaitToStart(size_t index);

  // Blocks until every file before `index` is settled.
  void WaitForEarlier(size_t index);

  // Marks `index` finished and settles every finished file that is next in order.
  void Finish(size_t index);

  size_t settled() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<bool> finished_;
  size_t settled_ = 0;
  size_t window_;
  Settle settle_;
};

}  // namespace rondix
