// Settings for unit tests that read the store.
#pragma once
#include "core/settings.h"

namespace rondix::testing {

// Settings as the desktop starts with them: every step off.
inline SettingsStore DefaultSettings() {
  SettingsStore settings;
  ResetSettings(settings, false);
  return settings;
}

}  // namespace rondix::testing
