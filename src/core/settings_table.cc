/*
 * Looks up rows of the settings table by group and key without regard to ASCII case, through a map
 * built once from SettingDefs().
 */
#include "core/settings_table.h"

#include <string>
#include <unordered_map>

#include "core/text.h"

namespace rondix {
namespace {

// Joins the lowered group and key with a newline, so Image Rotation under Transform and under
// Watermark get distinct keys.
std::string LookupName(std::string_view group, std::string_view key) {
  std::string name = AsciiLower(group);
  name += '\n';
  name += AsciiLower(key);
  return name;
}

const std::unordered_map<std::string, int>& Index() {
  // Built on first use; if two rows shared a name, emplace would keep the first.
  static const std::unordered_map<std::string, int> index = [] {
    std::unordered_map<std::string, int> map;
    const auto defs = SettingDefs();
    for (size_t i = 0; i < defs.size(); ++i) {
      map.emplace(LookupName(defs[i].group, defs[i].key), static_cast<int>(i));
    }
    return map;
  }();
  return index;
}

}  // namespace

std::span<const SettingDef> SettingDefs() { return settings_rows::kRows; }

int FindSettingIndex(std::string_view group, std::string_view key) {
  const auto& index = Index();
  auto it = index.find(LookupName(group, key));
  return it == index.end() ? -1 : it->second;
}

}  // namespace rondix
