// Where the desktop keeps its lock and the socket later starts reach it through:
// $XDG_RUNTIME_DIR, else a private folder of the user's in /tmp. /tmp is shared, so that
// folder is made with mode 0700 and used only when it is a real folder owned by the user
// and closed to everyone else; another user cannot plant it first.
#pragma once
#include <sys/types.h>
#include <optional>
#include <string>

namespace rondix {

// "<tmp>/rondix-<uid>/", made when missing; nothing when it exists and is not a folder of
// `uid`'s that only `uid` may enter.
std::optional<std::string> PrivateTmpFolder(const std::string& tmp, uid_t uid);

// $XDG_RUNTIME_DIR when it is an absolute path, else PrivateTmpFolder("/tmp", getuid());
// ends with "/".
std::optional<std::string> RuntimeFolder();

}  // namespace rondix
