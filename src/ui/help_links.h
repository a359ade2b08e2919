// The Help menu's links: the manual, a feedback mail and the home page, each handed to the
// desktop's default handler.
#pragma once
#include <functional>
#include <string>

namespace rondix {

using OpenTarget = std::function<void(const std::string& target)>;

// The manual of the program in `programFolder`: the build folder's copy beside it, else the
// installed one. Nothing is opened when neither exists.
void OpenManual(const std::string& programFolder, const OpenTarget& open);
void SendFeedback(const OpenTarget& open);
void VisitHomepage(const OpenTarget& open);

}  // namespace rondix
