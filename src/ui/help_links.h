// The Help menu's links: the manual, a feedback mail and the home page, each handed to the
// desktop's default handler; the manual's path is named when nothing could show it.
#pragma once
#include <functional>
#include <string>

namespace rondix {

using OpenTarget = std::function<void(const std::string& target)>;
// Opens a local file; the function it is given runs later when no program showed the file.
using OpenWatchedTarget =
    std::function<void(const std::string& path, std::function<void()> failed)>;

// The manual of the program in `programFolder`: the build folder's copy beside it, else the
// installed one. Nothing is opened when neither exists. When no program shows it (no
// browser), `cannotShow` is told its path.
void OpenManual(const std::string& programFolder, const OpenWatchedTarget& open,
                const std::function<void(const std::string& manual)>& cannotShow);
void SendFeedback(const OpenTarget& open);
void VisitHomepage(const OpenTarget& open);

}  // namespace rondix
