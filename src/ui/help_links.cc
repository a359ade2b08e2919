/*
 * Routes the Help commands to the caller's openers; each does nothing without an opener, and only
 * the manual reports a failed showing.
 */
#include "ui/help_links.h"

#include "core/web_links.h"
#include "platform/install_layout.h"

namespace rondix {

void OpenManual(const std::string& programFolder, const OpenWatchedTarget& open,
                const std::function<void(const std::string& manual)>& cannotShow) {
  const std::string manual = FirstExistingFile(ManualCandidates(programFolder));
  if (!open || manual.empty()) return;
  // The path is captured by value because the failure function may run after this call returns.
  open(manual, [cannotShow, manual] {
    if (cannotShow) cannotShow(manual);
  });
}

void SendFeedback(const OpenTarget& open) {
  if (open) open(FeedbackMailLink());
}

void VisitHomepage(const OpenTarget& open) {
  if (open) open(HomePageAddress());
}

}  // namespace rondix
