/*
 * Reads a profile's "CLI" group key by key and applies each key FindProfileOption knows through
 * StoreOptionValue, in file order, so a later key for the same setting wins.
 */
#include "cli/profile.h"

#include "cli/apply_option.h"
#include "cli/option_table.h"
#include "cli/parameters.h"
#include "storage/preferences_file.h"
#include "storage/selected_keys.h"

namespace rondix {

bool LoadProfile(const std::string& path, SettingsStore& settings, FrontEndFlags* flags,
                 std::string* reason) {
  if (path.empty()) return false;
  PreferencesFile file;
  if (!file.OpenForReading(path)) {
    if (reason != nullptr) *reason = FileRefusalText(file.refusal(), kMaxKeyFileBytes);
    return false;
  }
  file.SelectGroup("CLI");
  file.ExamineKeys();
  while (file.NextKey()) {
    const OptionDef* def = FindProfileOption(file.KeyName());
    if (def == nullptr) continue;
    std::string value = file.KeyValue();
    if (def->profileStripsQuotes) value = StripQuotes(std::move(value));
    // The job count is no setting: a parse result of 0 leaves flags untouched, and without flags
    // the key is dropped.
    if (def->target == OptionTarget::Jobs) {
      if (const int32_t jobs = ParseJobs(value); jobs != 0 && flags != nullptr) flags->jobs = jobs;
      continue;
    }
    StoreOptionValue(*def, value, settings);
  }
  file.Close();
  return true;
}

}  // namespace rondix
