#include "cli/option_table.h"

#include "cli/option_rows.h"
#include "core/settings_table.h"
#include "core/text.h"

namespace rondix {

using option_rows::kOptions;

namespace {

// The value kinds a setting's type can take from the command line.
constexpr bool KindFitsType(ValueKind kind, SettingType type) {
  switch (kind) {
    case ValueKind::Flag: return type == SettingType::Byte;
    case ValueKind::Keyword: return type == SettingType::Byte || type == SettingType::Long;
    case ValueKind::Integer:
      return type == SettingType::Byte || type == SettingType::Long || type == SettingType::Date;
    case ValueKind::Decimal: return type == SettingType::Float;
    case ValueKind::Text: return type == SettingType::String;
  }
  return false;
}

// A row agrees with the settings table and with itself: setting options name a setting
// whose type takes their kind, and only they do; keyword options have a vocabulary; listed
// rows have a label, and rows that show two settings name the second.
consteval bool RowIsSound(const OptionDef& def) {
  const bool setsSetting = def.target == OptionTarget::Setting;
  if (setsSetting == def.setting.empty()) return false;
  if (setsSetting && !KindFitsType(def.kind, settings_rows::kRows[def.setting.index()].type))
    return false;
  if ((def.kind == ValueKind::Keyword) != def.vocabulary.has_value()) return false;
  if (!def.words.empty() && def.kind != ValueKind::Keyword) return false;
  if ((def.listed == ListingGroup::None) != def.label.empty()) return false;
  const bool two = def.shown == ListingValue::Size || def.shown == ListingValue::Offsets;
  return two != def.second.empty();
}

// No two rows share a name, and no two set the same setting (a setting's line in the debug
// listing and its default in the documentation belong to one option).
consteval bool RowsAreSound() {
  for (size_t i = 0; i < std::size(kOptions); ++i) {
    if (!RowIsSound(kOptions[i])) return false;
    for (size_t j = i + 1; j < std::size(kOptions); ++j) {
      const OptionDef& a = kOptions[i];
      const OptionDef& b = kOptions[j];
      if (a.name == b.name || (!a.shortName.empty() && a.shortName == b.shortName)) return false;
      if (!a.setting.empty() && a.setting == b.setting) return false;
    }
  }
  return true;
}
static_assert(RowsAreSound());

}  // namespace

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
