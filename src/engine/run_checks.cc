/*
 * Checks a run's settings before it starts. Each function returns the first problem it finds, or
 * None, and PrepareWatermark also loads the text watermark's font into the caller's handle.
 */
#include "engine/run_checks.h"

#include "core/project.h"

namespace rondix {

bool NeedsOverlaySteps(const SettingsStore& settings) {
  return settings.Int("Frame", "Do Frame") != 0 || settings.Int("Watermark", "Do Watermark") != 0;
}

RunProblem CheckResize(const SettingsStore& settings) {
  if (settings.Int("Transform", "Do Image Resize") == 0) return RunProblem::None;
  // Width is checked first, so both sizes at 0 report InvalidWidth.
  if (settings.Int("Transform", "Image Width") == 0) return RunProblem::InvalidWidth;
  if (settings.Int("Transform", "Image Height") == 0) return RunProblem::InvalidHeight;
  return RunProblem::None;
}

RunProblem PrepareWatermark(const SettingsStore& settings, const OverlaySteps* overlays,
                            WatermarkFontHandle& font) {
  switch (settings.Int("Watermark", "Do Watermark")) {
    case 1:
      if (overlays == nullptr) return RunProblem::InvalidFont;
      // The handle frees the font through overlays->freeFont when it goes.
      font = WatermarkFontHandle(overlays->loadFont(settings), overlays->freeFont);
      return font ? RunProblem::None : RunProblem::InvalidFont;
    case 2: {
      const std::string& image = settings.Text("Watermark", "Image");
      // A missing name is reported apart from a file that is missing or empty.
      if (image.empty()) return RunProblem::EmptyWatermarkImage;
      return IsNonEmptyFile(image) ? RunProblem::None : RunProblem::InvalidWatermarkImage;
    }
    default:
      return RunProblem::None;
  }
}

}  // namespace rondix
