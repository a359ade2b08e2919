/*
 * Builds the RunPlan once per run. PlanRun copies the output folder, counter and random value from
 * the project records, and turns settings into flags saying which steps wait for earlier files or
 * draw random values again. It reads the image-step parameters under a pixel limit taken from the
 * environment, and loads a picture watermark. NeedsEarlierFiles lowercases the text first, so
 * "%N%" and "%RND%" count as well.
 */
#include "run/run_plan.h"

#include <algorithm>

#include "core/text.h"
#include "image/pixel_limit.h"

namespace rondix {

bool NeedsEarlierFiles(std::string_view text) {
  const std::string lower = AsciiLower(text);
  return lower.find("%n%") != std::string::npos || lower.find("%rnd%") != std::string::npos;
}

RunPlan PlanRun(const RunContext& ctx, size_t files) {
  const SettingsStore& settings = ctx.settings;
  const ProjectState& state = ctx.project.state;
  RunPlan plan{ctx.choices};
  plan.outputFolder = state.currentOutputFolder;
  plan.keepSubfolders = settings.Int(setting::kKeepSubfolders) == 1;
  // Clamps jobs to the range 1 to files. A jobs value of 0 or below becomes 1 through max. With 0
  // files the upper bound is raised to 1 so the clamp range stays valid. For example, 8 jobs over
  // 5 files gives 5 workers.
  plan.workers = std::clamp<size_t>(static_cast<size_t>(std::max(ctx.choices.jobs, 1)), 1,
                                    std::max<size_t>(files, 1));
  plan.debugLines = state.consoleRun == 1 && state.modeMarker == "DEBUG" && ctx.printLine;
  // Watermark text only counts when kDoWatermark is 1. Any other value leaves both watermark flags
  // false, whatever the text holds.
  plan.watermarkWaits = settings.Int(setting::kDoWatermark) == 1 &&
                        NeedsEarlierFiles(settings.Text(setting::kWatermarkText));
  plan.nameWaits = NeedsEarlierFiles(settings.Text(setting::kFilenameMask));
  const auto holdsRandom = [](const std::string& text) {
    return AsciiLower(text).find("%rnd%") != std::string::npos;
  };
  plan.nameDrawsRandom = holdsRandom(settings.Text(setting::kFilenameMask));
  const std::string mask = AsciiLower(settings.Text(setting::kFilenameMask));
  plan.nameNeedsImage = mask.find("%width%") != std::string::npos ||
                        mask.find("%height%") != std::string::npos ||
                        mask.find("%bpp%") != std::string::npos;
  plan.watermarkDrawsRandom = settings.Int(setting::kDoWatermark) == 1 &&
                              holdsRandom(settings.Text(setting::kWatermarkText));
  plan.firstCounter = state.fileCounter;
  plan.firstRandomValue = state.randomValue;
  plan.nameMask = settings.Text(setting::kFilenameMask);
  plan.clock = settings.environment.now;
  plan.fileDate = {settings.Int(setting::kFileTimestamp), settings.Int(setting::kCustomTimestamp)};
  plan.maxPixels = MaxPixelsFromEnvironment();
  plan.imageSteps = ReadImageStepParams(settings, state.outputExtension, plan.maxPixels);
  WatermarkParams& watermark = plan.imageSteps.watermark;
  watermark.font = ctx.font;
  // The picture is decoded only here, once for all files, and only for kind 2 when an overlay
  // module is present. Otherwise watermark.picture keeps what ReadImageStepParams gave it.
  if (watermark.kind == 2 && ctx.overlays != nullptr) {
    watermark.picture = Bitmap(ctx.overlays->loadPicture(watermark));
  }
  return plan;
}

}  // namespace rondix
