/*
 * Keeps each setting's value in one of two SettingsRecord halves, chosen by its row in
 * SettingDefs(), and converts every write to that row's declared type. The typed accessors turn a
 * SettingName into an index and read through Value. They return 0 or an empty string when the name
 * has no row or the stored variant holds another type. Every write ends in SetValue, which drops
 * any value whose variant type does not match the row. ResetSettings fills every row from
 * DefaultValue using the store's environment, then sets Keep Aspect Ratio by mode.
 */
#include "core/settings.h"

#include "core/formats.h"
#include "platform/clock.h"

namespace rondix {
namespace {

// Text returns this by reference when it has no string to give, so it must outlive every caller.
const std::string kEmpty;

// Byte, Long and Date all share the int32_t alternative, so only Float and String need their own
// zero.
SettingValue ZeroOf(SettingType type) {
  switch (type) {
    case SettingType::Float: return 0.0f;
    case SettingType::String: return std::string();
    default: return int32_t{0};
  }
}

}  // namespace

// Masks to the low byte, then reads it as signed: 200 is 0xC8, which as int8_t is -56, and
// 0x100000001 masks to 1.
int32_t ToByte(int64_t value) { return static_cast<int8_t>(static_cast<uint8_t>(value & 0xFF)); }

// Every row gets a slot, including rows of the other half, so At can index by table position
// directly; those slots stay at their zero.
SettingsRecord::SettingsRecord(SettingHalf half) : half_(half) {
  for (const SettingDef& def : SettingDefs()) values_.push_back(ZeroOf(def.type));
}

// True only for an index in range whose row belongs to this record's half.
bool SettingsRecord::Holds(int index) const {
  return index >= 0 && static_cast<size_t>(index) < values_.size() &&
         SettingDefs()[static_cast<size_t>(index)].half == half_;
}

// Any index that app does not hold goes to conversion, including out-of-range ones, so callers
// check the range first.
SettingsRecord& SettingsStore::RecordFor(int index) {
  if (app.Holds(index)) return app;
  return conversion;
}

const SettingsRecord& SettingsStore::RecordFor(int index) const {
  if (app.Holds(index)) return app;
  return conversion;
}

const SettingValue& SettingsStore::Value(int index) const {
  // A shared zero for out-of-range indexes, so the returned reference stays valid.
  static const SettingValue kNone = int32_t{0};
  if (index < 0 || static_cast<size_t>(index) >= SettingDefs().size()) return kNone;
  return RecordFor(index).At(index);
}

void SettingsStore::SetValue(int index, SettingValue value) {
  if (index < 0 || static_cast<size_t>(index) >= SettingDefs().size()) return;
  const SettingDef& def = SettingDefs()[static_cast<size_t>(index)];
  SettingValue& slot = RecordFor(index).At(index);
  // Only the variant alternative that matches the row's type is stored; any other value is dropped
  // silently, so a string written to a Long row leaves it unchanged. Byte rows are narrowed again
  // here, so a direct SetValue also keeps the low 8 bits.
  switch (def.type) {
    case SettingType::Byte:
      if (auto* i = std::get_if<int32_t>(&value)) slot = ToByte(*i);
      break;
    case SettingType::Long:
    case SettingType::Date:
      if (auto* i = std::get_if<int32_t>(&value)) slot = *i;
      break;
    case SettingType::Float:
      if (auto* f = std::get_if<float>(&value)) slot = *f;
      break;
    case SettingType::String:
      if (auto* s = std::get_if<std::string>(&value)) slot = std::move(*s);
      break;
  }
}

int32_t SettingsStore::Int(SettingName name) const {
  int index = name.index();
  // A name with no row has index -1 and reads as 0.
  if (index < 0) return 0;
  const SettingValue& v = Value(index);
  if (auto* i = std::get_if<int32_t>(&v)) return *i;
  return 0;
}

float SettingsStore::Float(SettingName name) const {
  int index = name.index();
  if (index < 0) return 0;
  const SettingValue& v = Value(index);
  if (auto* f = std::get_if<float>(&v)) return *f;
  return 0;
}

const std::string& SettingsStore::Text(SettingName name) const {
  int index = name.index();
  if (index < 0) return kEmpty;
  const SettingValue& v = Value(index);
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  return kEmpty;
}

void SettingsStore::SetInt(SettingName name, int64_t value) {
  int index = name.index();
  if (index < 0) return;
  SettingType type = SettingDefs()[static_cast<size_t>(index)].type;
  // Byte rows are narrowed from the full 64-bit value; other integer rows are cast to int32_t.
  int32_t v = type == SettingType::Byte ? ToByte(value) : static_cast<int32_t>(value);
  SetValue(index, v);
}

void SettingsStore::SetFloat(SettingName name, float value) { SetValue(name.index(), value); }

void SettingsStore::SetText(SettingName name, std::string value) {
  SetValue(name.index(), std::move(value));
}

// Every rule other than Constant computes its value from the environment or the format lists.
// Constant falls through to the row's number or text, cast to the row's variant type.
SettingValue DefaultValue(const SettingDef& def, const SettingsEnvironment& environment) {
  switch (def.rule) {
    case DefaultRule::Now: return static_cast<int32_t>(LocalNow(environment.now));
    case DefaultRule::DesktopX:
    case DefaultRule::DesktopY: {
      std::optional<DesktopSize> size;
      if (environment.desktopSize) size = environment.desktopSize();
      // Both a missing callback and one that returns no size put the window at 100.
      if (!size) return int32_t{100};
      if (def.rule == DefaultRule::DesktopX)
        return size->width > 510 ? (size->width - 510) / 2 : 100;
      return size->height > 260 ? (size->height - 260) / 2 : 100;
    }
    case DefaultRule::FirstInputFormat: return std::string(InputFormatList().front());
    case DefaultRule::FirstOutputFormat: return std::string(OutputFormatList().front());
    case DefaultRule::Constant: break;
  }
  switch (def.type) {
    case SettingType::Float: return static_cast<float>(def.number);
    case SettingType::String: return std::string(def.text);
    default: return static_cast<int32_t>(def.number);
  }
}

// Defaults are written through SetValue, so they are narrowed the same way as any other write.
void ResetSettings(SettingsStore& store, bool forCommandLine) {
  const auto defs = SettingDefs();
  for (size_t i = 0; i < defs.size(); ++i) {
    store.SetValue(static_cast<int>(i), DefaultValue(defs[i], store.environment));
  }
  // Runs after the loop so that it overrides the table's default of 1 in both modes.
  store.SetInt(setting::kKeepAspectRatio, forCommandLine ? 0 : 1);
}

}  // namespace rondix
