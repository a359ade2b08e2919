/*
 * Splits an input list at newlines or at NUL bytes. Each name keeps its 1-based line number, and
 * empty entries and zero bytes inside lines are set aside as problems.
 */
#include "core/input_list_file.h"

namespace rondix {

InputListNames ParseInputList(std::string_view bytes, bool nulSeparated) {
  InputListNames out;
  const char end = nulSeparated ? '\0' : '\n';
  int64_t line = 0;
  size_t from = 0;
  while (from < bytes.size()) {
    size_t at = bytes.find(end, from);
    if (at == std::string_view::npos) at = bytes.size();
    std::string_view name = bytes.substr(from, at - from);
    from = at + 1;
    ++line;
    if (!nulSeparated && name.ends_with('\r')) name.remove_suffix(1);
    const char* reason = nullptr;
    if (name.empty()) {
      reason = "empty line";
    } else if (!nulSeparated && name.find('\0') != std::string_view::npos) {
      reason = "zero byte in a line";
    }
    if (reason != nullptr) {
      out.problems.push_back({line, reason});
    } else {
      out.names.push_back({std::string(name), line});
    }
  }
  return out;
}

}  // namespace rondix
