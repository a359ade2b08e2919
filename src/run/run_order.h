// Input order for a run with several workers: files finish in any order, but each is
// settled (put in place, counted, reported) only after every file before it, so names,
// counters and printed lines are those of a run that converts one file after another.
//
// A file that needs the outcome of the files before it (a name with a counter) waits for
// them; a worker never runs more than `window` files ahead of the oldest unsettled one, so
// what waits to be settled stays bounded however long the list is, or however long files
// keep coming: the order has no end of its own.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace rondix {

// Descriptors one file of the window may hold at once: its input while it is read, then its
// finished temporary file and that file's folder until it is settled.
inline constexpr size_t kDescriptorsPerFile = 3;
// Left for everything else the process opens meanwhile (fonts, the desktop's toolkit, the
// listing of a folder written into).
inline constexpr size_t kReservedDescriptors = 32;

// The largest window whose files fit in `descriptorsLeft` (platform/open_files_limit.h),
// the reserve kept; at least 1.
size_t DescriptorWindow(size_t descriptorsLeft);

class RunOrder {
 public:
  // Called for each file in input order, one at a time, with the order's lock held.
  using Settle = std::function<void(size_t index)>;
  // Called when file `index` is about to wait for the window, with the order's lock held;
  // tests use it to know a worker is held back.
  using Held = std::function<void(size_t index)>;

  RunOrder(size_t window, Settle settle, Held held = {});

  // Blocks until file `index` is fewer than `window` files after the oldest unsettled one.
  void WaitToStart(size_t index);

  // Blocks until every file before `index` is settled.
  void WaitForEarlier(size_t index);

  // Marks `index` finished and settles every finished file that is next in order. `index`
  // has been let start (WaitToStart).
  void Finish(size_t index);

  size_t settled() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<bool> finished_;  // of the files in the window, file i at i % window
  size_t settled_ = 0;
  size_t window_;
  Settle settle_;
  Held held_;
};

}  // namespace rondix
