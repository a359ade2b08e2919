#include "cli/option_table.h"

#include "cli/option_rows.h"
#include "core/text.h"

namespace rondix {

using option_rows::kOptions;

std::span<const OptionDef> OptionTable() { return kOptions; }

const OptionDef* FindOption(std::string_view name) {
  if (name.empty()) return nullptr;
  for (const OptionDef& def : kOptions) {
    if (def.name == name || def.shortName == name) return &def;
  }
  return nullptr;
}

const OptionDef* FindProfileOption(std::string_view key) {
  std::string upper = AsciiUpper(key);
  for (const OptionDef& def : kOptions) {
    if (def.commandLineOnly) continue;
    std::string_view profileName = def.profileName.empty() ? def.name : def.profileName;
    if (profileName == upper) return &def;
  }
  return nullptr;
}

}  // namespace rondix
