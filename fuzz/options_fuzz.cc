// Command-line options and profile files: the input is both the parameters (one per line)
// of an option loop like the front end's, and a profile file applied to a store.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/apply_option.h"
#include "cli/parameters.h"
#include "cli/profile.h"
#include "core/project.h"
#include "core/settings.h"
#include "fuzz/check.h"
#include "fuzz/memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> params;
  for (size_t start = 0; start <= bytes.size();) {
    const size_t end = std::min(bytes.find('\n', start), bytes.size());
    params.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  // A profile named by the input could be anything on this machine; only ours is read.
  for (const std::string& p : params) {
    if (rondix::OptionName(params, static_cast<int>(&p - params.data())) == "--PROFILE") return 0;
  }

  rondix::SettingsStore settings;
  rondix::ResetSettings(settings, true);
  rondix::Project project;
  rondix::FrontEndFlags flags;
  rondix::OptionContext ctx{params, settings, project.state, flags};
  for (int index = 0; index < static_cast<int>(params.size());) {
    const rondix::OptionResult r =
        rondix::ApplyOption(ctx, rondix::OptionName(params, index), index);
    FUZZ_CHECK(r.nextIndex > index);
    index = r.nextIndex;
    if (!r.error.empty()) break;
  }

  rondix::fuzz::MemoryFile file(data, size);
  if (file.ok()) rondix::LoadProfile(file.path(), settings);
  return 0;
}
