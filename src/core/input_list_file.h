// The lists --files-from reads: one input per line, or NUL-separated names (find -print0).
// Each name is an input as if it stood on the command line. Names are bytes, as Linux keeps
// them: any bytes but the separator are a name. An empty line, or a zero byte inside a line,
// is refused with its line number, so a broken list never converts half of what it meant.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rondix {

// The largest list read: some hundred thousand paths, far more than any real run names.
inline constexpr uint64_t kMaxInputListBytes = uint64_t{64} << 20;

struct InputListName {
  std::string name;
  int64_t line = 0;  // 1-based line (or name, NUL-separated) it stood on
};

struct InputListProblem {
  int64_t line = 0;    // 1-based line (or name, NUL-separated) that was refused
  std::string reason;  // "empty line", "zero byte in a line"
};

struct InputListNames {
  std::vector<InputListName> names;
  std::vector<InputListProblem> problems;  // in list order; names holds only the good ones
};

// Splits the bytes of a list. Lines end with "\n" ("\r\n" too); a last line without an end
// counts; NUL-separated lists end each name with a zero byte.
InputListNames ParseInputList(std::string_view bytes, bool nulSeparated);

}  // namespace rondix
