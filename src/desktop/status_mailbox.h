// The input list's statuses as the workers report them, kept until the window's poll takes
// them. A report costs one short lock and no event: a queued call per file would let the
// window's events pile up behind a fast run, and a close request would then wait behind
// hundreds of them while the run went on.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "desktop/input_list_model.h"

namespace rondix {

struct StatusChange {
  std::string key;  // InputList key or shown path
  InputStatus status = InputStatus::Waiting;
  std::string reason;
};

class StatusMailbox {
 public:
  // From any thread.
  void Post(StatusChange change);
  // Everything posted so far, in the order posted; the mailbox is empty afterwards.
  std::vector<StatusChange> Take();

 private:
  std::mutex lock_;
  std::vector<StatusChange> changes_;
};

// Applies the changes to `list` in order, so a file seen starting and ending within one poll
// is marked converting before its outcome.
void ApplyStatusChanges(InputListModel& list, const std::vector<StatusChange>& changes);

}  // namespace rondix
