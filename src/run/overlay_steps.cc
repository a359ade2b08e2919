/*
 * Any nonzero frame or watermark kind counts as drawing.
 */
#include "run/overlay_steps.h"

namespace rondix {

bool NeedsOverlaySteps(const SettingsStore& settings) {
  return settings.Int(setting::kDoFrame) != 0 || settings.Int(setting::kDoWatermark) != 0;
}

}  // namespace rondix
