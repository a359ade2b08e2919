#include "platform/paths.h"

#include <optional>

#include <cstdlib>

#include <cerrno>

#include <unistd.h>

#include <vector>

namespace rondix {

std::string ProgramPath() {
  std::vector<char> buf(4096);
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return {};
  return std::string(buf.data(), static_cast<size_t>(n));
}

std::string ProgramFolder() {
  std::string path = ProgramPath();
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return "./";
  return path.substr(0, slash + 1);
}

// The folder resolved, every link and "." and ".." in it; nothing when it cannot be.
std::optional<std::string> CanonicalFolder(const std::string& folder, int& error) {
  char* resolved = realpath(folder.empty() ? "." : folder.c_str(), nullptr);
  if (resolved == nullptr) {
    error = errno;
    return std::nullopt;
  }
  std::string canonical = resolved;
  std::free(resolved);
  if (!canonical.ends_with('/')) canonical += '/';
  return canonical;
}

// A file's folder resolved, its own name kept: a link to a file stays an input of its own.
std::optional<std::string> CanonicalFile(const std::string& path, int& error) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::optional<std::string> canonical = CanonicalFolder(folder, error);
  if (!canonical) return std::nullopt;
  return *canonical + name;
}

}  // namespace rondix
