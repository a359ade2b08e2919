// Lists for --files-from: any bytes split without fault, every name kept is non-empty and
// without a separator in it, and every line is either a name or a numbered problem.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "core/input_list_file.h"
#include "fuzz/check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const bool nul : {false, true}) {
    const rondix::InputListNames list = rondix::ParseInputList(bytes, nul);
    int64_t last = 0;
    for (const rondix::InputListName& n : list.names) {
      FUZZ_CHECK(!n.name.empty());
      FUZZ_CHECK(n.name.find(nul ? '\0' : '\n') == std::string::npos);
      FUZZ_CHECK(n.line > last);
      last = n.line;
    }
    last = 0;
    for (const rondix::InputListProblem& p : list.problems) {
      FUZZ_CHECK(p.line > last);
      last = p.line;
    }
    if (!list.names.empty()) last = std::max(last, list.names.back().line);
    FUZZ_CHECK(list.names.size() + list.problems.size() == static_cast<size_t>(last));
  }
  return 0;
}
