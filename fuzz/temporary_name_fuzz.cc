// Names found in a folder, which anyone who may write there chooses: reading the owner of a
// temporary never faults, and a name we make gives back the owner it was made with, whatever
// the target's name holds.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/check.h"
#include "platform/stale_temporaries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (const std::optional<rondix::TemporaryOwner> owner = rondix::TemporaryOwnerOf(bytes)) {
    FUZZ_CHECK(owner->pid > 0);
  }
  rondix::TemporaryOwner made;
  uint32_t fields[3] = {};
  if (size > 0) std::memcpy(fields, data, std::min(size, sizeof fields));
  made.pid = static_cast<pid_t>(fields[0] & 0x3fffff) + 1;
  made.start = uint64_t{fields[1]} << 32 | fields[2];
  made.system = fields[2] ^ fields[0];
  const std::string name = rondix::TemporaryFileName(bytes, made, "abc123");
  FUZZ_CHECK(name.size() <= 255);  // NAME_MAX, whatever the target's name
  const std::optional<rondix::TemporaryOwner> read = rondix::TemporaryOwnerOf(name);
  // No file is written under an empty name, so a temporary for one is not ours to sweep.
  if (bytes.empty()) {
    FUZZ_CHECK(!read.has_value());
  } else {
    FUZZ_CHECK(read.has_value() && *read == made);
  }
  return 0;
}
