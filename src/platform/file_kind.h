// Words for what a path is, for messages that say why it was refused.
#pragma once
#include <sys/types.h>

#include <string>

namespace rondix {

// "a regular file", "a folder", "a character device", "a block device", "a named pipe",
// "a socket" or "a link".
std::string FileKindText(mode_t mode);

// Why `path` cannot serve as a folder: the system's reason when it cannot be looked at
// ("No such file or directory"), or "not a folder but a character device". Empty for a
// folder (or a link to one).
std::string NotAFolderReason(const std::string& path);

// Why the file `path` could not be written, given the failure's errno: the system's words,
// or for a path that is there but no regular file (which is never written over),
// "not a regular file but a named pipe".
std::string WriteFailureReason(const std::string& path, int error);

}  // namespace rondix
