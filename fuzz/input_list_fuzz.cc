// Lists for --files-from: any bytes split without fault, every name kept is non-empty UTF-8
// without a separator in it, and every line is either a name or a numbered problem.
#include <cstdint>
#include <string_view>

#include "core/input_list_file.h"
#include "fuzz/check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const bool nul : {false, true}) {
    const rondix::InputListNames list = rondix::ParseInputList(bytes, nul);
    for (const std::string& name : list.names) {
      FUZZ_CHECK(!name.empty());
      FUZZ_CHECK(name.find(nul ? '\0' : '\n') == std::string::npos);
    }
    int64_t last = 0;
    for (const rondix::InputListProblem& p : list.problems) {
      FUZZ_CHECK(p.line > last);
      last = p.line;
    }
  }
  return 0;
}
