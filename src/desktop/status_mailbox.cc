/*
 * Passes status reports from worker threads to the window. Post appends under the lock, Take swaps
 * the whole queue out in one step, and ApplyStatusChanges replays the taken changes on the list in
 * the order they were posted.
 */
#include "desktop/status_mailbox.h"

#include <utility>

namespace rondix {

void StatusMailbox::Post(StatusChange change) {
  std::lock_guard<std::mutex> guard(lock_);
  changes_.push_back(std::move(change));
}

std::vector<StatusChange> StatusMailbox::Take() {
  std::vector<StatusChange> taken;
  std::lock_guard<std::mutex> guard(lock_);
  // The swap moves the queue out without copying and leaves changes_ empty for the next posts.
  taken.swap(changes_);
  return taken;
}

void ApplyStatusChanges(InputListModel& list, const std::vector<StatusChange>& changes) {
  for (const StatusChange& change : changes)
    list.SetStatus(change.key, change.status, change.reason);
}

}  // namespace rondix
