// Theme archives: any bytes as a ZIP file are read within the limits or refused, and the
// theme.cfg inside, if any, answers lookups.
#include <cstdint>
#include <string_view>

#include "fuzz/check.h"
#include "fuzz/memory_file.h"
#include "ui/theme_archive.h"
#include "ui/theme_descriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rondix::fuzz::MemoryFile file(data, size);
  if (!file.ok()) return 0;
  rondix::ThemeArchiveLimits limits;
  limits.entryBytes = 64 << 10;
  limits.totalBytes = 256 << 10;
  limits.entries = 64;
  const rondix::ThemeArchive archive = rondix::ReadThemeArchive(file.path(), {}, limits);
  if (!archive.readable) {
    FUZZ_CHECK(archive.entries.empty());
    return 0;
  }
  FUZZ_CHECK(archive.entries.size() <= 64);
  uint64_t total = 0;
  for (const auto& [name, bytes] : archive.entries) {
    FUZZ_CHECK(!bytes.empty() && bytes.size() <= limits.entryBytes);
    total += bytes.size();
  }
  FUZZ_CHECK(total <= limits.totalBytes);
  if (auto cfg = archive.entries.find("theme.cfg"); cfg != archive.entries.end()) {
    (void)rondix::DescriptorValue(cfg->second, "Theme", "Name");
  }
  return 0;
}
