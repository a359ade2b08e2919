// Loading config.ini: any bytes, delivered in reads of any size, give a filled store, and
// its migrations run.
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "core/settings.h"
#include "fuzz/memory_file.h"
#include "storage/config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rondix::fuzz::MemoryFile file(data, size);
  if (!file.ok()) return 0;
  rondix::SettingsStore store;
  store.settingsPath = file.path();
  store.environment.now = [] { return 1700000000; };
  const size_t most = size == 0 ? 1 : 1 + data[size - 1] % 97;
  store.environment.readFile = [most](int fd, void* buffer, size_t length) {
    return read(fd, buffer, std::min(length, most));
  };
  rondix::LoadSettings(store);
  return 0;
}
