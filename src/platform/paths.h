// Paths of the running program.
#pragma once
#include <optional>
#include <string>

namespace rondix {

// Folder of the running executable, ending with "/".
std::string ProgramFolder();

// Full path of the running executable.
std::string ProgramPath();

// One spelling for every path to a folder: every link and "." or ".." resolved, ending with
// "/"; nothing, with errno in `error`, when it cannot be resolved.
std::optional<std::string> CanonicalFolder(const std::string& folder, int& error);

// A file's folder resolved, its own name kept: a link to a file stays a path of its own.
std::optional<std::string> CanonicalFile(const std::string& path, int& error);

}  // namespace rondix
