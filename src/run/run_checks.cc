#include "run/run_checks.h"

#include "core/project.h"

namespace rondix {

RunProblem CheckResize(const SettingsStore& settings) {
  if (settings.Int(setting::kDoImageResize) == 0) return RunProblem::None;
  if (settings.Int(setting::kImageWidth) == 0) return RunProblem::InvalidWidth;
  if (settings.Int(setting::kImageHeight) == 0) return RunProblem::InvalidHeight;
  return RunProblem::None;
}

RunProblem PrepareWatermark(const SettingsStore& settings, const OverlaySteps* overlays,
                            WatermarkFontHandle& font) {
  switch (settings.Int(setting::kDoWatermark)) {
    case 1:
      if (overlays == nullptr) return RunProblem::InvalidFont;
      font = WatermarkFontHandle(overlays->loadFont(settings), overlays->freeFont);
      return font ? RunProblem::None : RunProblem::InvalidFont;
    case 2: {
      const std::string& image = settings.Text(setting::kWatermarkImage);
      if (image.empty()) return RunProblem::EmptyWatermarkImage;
      return IsNonEmptyFile(image) ? RunProblem::None : RunProblem::InvalidWatermarkImage;
    }
    default:
      return RunProblem::None;
  }
}

}  // namespace rondix
