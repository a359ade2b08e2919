// Profile files: group-and-key files (the config.ini format) whose "CLI" group holds
// long option names as keys, applied in file order as if given on the command line.
#pragma once
#include <string>

#include "cli/apply_option.h"
#include "core/settings.h"

namespace rondix {

// Applies every known option key of the file's "CLI" group in file order. Flags are set
// whatever their value; other values (trimmed by the reader) are parsed by the option's
// kind without an emptiness check; only the filename mask loses surrounding quotes. False
// when the path is empty or the file cannot be read; a file without the group is fine.
// "--jobs" goes to `flags` when given and a valid count; otherwise it is ignored.
// `reason` gets why a file was not read ("not a regular file", ...).
bool LoadProfile(const std::string& path, SettingsStore& settings, FrontEndFlags* flags = nullptr,
                 std::string* reason = nullptr);

}  // namespace rondix
