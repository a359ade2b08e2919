#include "ui/help_links.h"

#include "core/web_links.h"
#include "platform/install_layout.h"

namespace rondix {

void OpenManual(const std::string& programFolder, const OpenTarget& open) {
  const std::string manual = FirstExistingFile(ManualCandidates(programFolder));
  if (open && !manual.empty()) open(manual);
}

void SendFeedback(const OpenTarget& open) {
  if (open) open(FeedbackMailLink());
}

void VisitHomepage(const OpenTarget& open) {
  if (open) open(HomePageAddress());
}

}  // namespace rondix
