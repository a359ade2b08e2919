// The files of one run, handed to its workers one at a time in the order they came. A run
// over a list known at its start gets the whole list, closed; a watch adds files while its
// run goes on, so one run takes a whole burst however it trickles in, and closes the feed
// once nothing more is coming. The run ends once the feed is closed and every file in it
// was taken.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "core/project.h"
#include "run/pipeline.h"

namespace rondix {

// The files of an input list, in its order.
std::vector<FileJob> JobsOf(const InputList& inputs);

class JobFeed {
 public:
  struct Taken {
    size_t index;  // in the run's order: the files taken before it
    FileJob job;
  };

  // Open and empty. `onEmpty` is told, on a worker and once each time, when the feed has
  // run out of files while still open: whoever adds files may close it now.
  explicit JobFeed(std::function<void()> onEmpty = {});
  // A whole list, closed.
  explicit JobFeed(std::vector<FileJob> jobs);
  JobFeed(const JobFeed&) = delete;
  JobFeed& operator=(const JobFeed&) = delete;

  void Add(std::vector<FileJob> jobs);  // to an open feed
  void Close();                         // wakes the workers waiting for files
  bool closed() const;
  bool empty() const;   // nothing left to take
  size_t size() const;  // files added, taken or not

  // The next file; blocks while the feed is open and empty. None once it is closed and empty.
  std::optional<Taken> Take();
  // A file taken and then not begun (the run was stopped first).
  void GiveBack(Taken taken);
  // Once the run has ended: the files it never began, in the run's order.
  std::vector<FileJob> Left();

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<FileJob> waiting_;
  std::vector<Taken> givenBack_;
  size_t taken_ = 0;
  bool closed_ = false;
  bool toldEmpty_ = false;
  const std::function<void()> onEmpty_;
};

}  // namespace rondix
