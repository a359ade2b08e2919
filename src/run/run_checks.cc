/*
 * Each check looks at one thing and returns the first RunProblem it meets, in a fixed order inside
 * the check: depth before quality, width before height, then brightness, contrast and gamma. Only
 * the file checks and PrepareWatermark touch the system (stat, access, the font loader). The rest
 * read a string, a count or the settings store.
 */
#include "run/run_checks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/formats.h"
#include "run/output_encoding.h"

namespace rondix {
namespace {

// Both ends belong to the range: -100 and 100 pass, -101 and 101 fail.
bool OutsidePercentRange(int32_t value) { return value < -100 || value > 100; }

}  // namespace

RunProblem CheckNamedInputFile(const std::string& path) {
  // Any path that is not a non-empty file with an extension falls through. access then tells a
  // path that exists but cannot be used (a folder, an empty file) from one that is not there.
  if (!FileExtension(path).empty() && IsNonEmptyFile(path)) return RunProblem::None;
  if (access(path.c_str(), F_OK) == 0) return RunProblem::NotAnInputFile;
  // errno is read right after the failed access call, before anything else can change it.
  return errno == ENAMETOOLONG ? RunProblem::InputPathTooLong : RunProblem::MissingInputFile;
}

bool IsEmptyNamedFile(const std::string& path) {
  struct stat st {};
  return !FileExtension(path).empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         st.st_size == 0;
}

// Only a count of exactly 0 is refused.
RunProblem CheckNamedInputFolder(int32_t filesFound) {
  return filesFound == 0 ? RunProblem::EmptyInputFolder : RunProblem::None;
}

RunProblem CheckInputFiles(const InputList& inputs) {
  return inputs.empty() ? RunProblem::NoInputFiles : RunProblem::None;
}

RunProblem CheckOutputFolderGiven(const std::string& folder) {
  return folder.empty() ? RunProblem::NoOutputFolder : RunProblem::None;
}

RunProblem CheckOutputFolderNotAbove(const std::string& folder) {
  // Only the text is looked at and no path is resolved: "../out" fails, "./out" passes.
  return folder.starts_with("..") ? RunProblem::OutputFolderAbove : RunProblem::None;
}

RunProblem CheckOutputFolderExists(const std::string& folder) {
  return IsFolder(folder) ? RunProblem::None : RunProblem::InvalidOutputFolder;
}

RunProblem CheckConversionType(const std::string& extension) {
  return IsOutputFormat(extension) ? RunProblem::None : RunProblem::InvalidConversionType;
}

RunProblem CheckOutputSettings(const std::string& extension, const SettingsStore& settings,
                               SettingName quality) {
  if (!IsAllowedBitDepth(extension, settings.Int(BitDepthKey(extension)))) {
    return RunProblem::InvalidBitDepth;
  }
  // An empty name skips the quality check altogether. When it is checked, 1 and 100 both pass.
  if (!quality.empty()) {
    const int32_t value = settings.Int(quality);
    if (value < 1 || value > 100) return RunProblem::InvalidQuality;
  }
  return RunProblem::None;
}

RunProblem CheckResize(const SettingsStore& settings) {
  if (settings.Int(setting::kDoImageResize) == 0) return RunProblem::None;
  // Only 0 is refused, and the width is checked first, so with both at 0 the answer is
  // InvalidWidth.
  if (settings.Int(setting::kImageWidth) == 0) return RunProblem::InvalidWidth;
  if (settings.Int(setting::kImageHeight) == 0) return RunProblem::InvalidHeight;
  return RunProblem::None;
}

RunProblem CheckColorCorrection(const SettingsStore& settings) {
  if (settings.Int(setting::kDoImageColorCorrection) == 0) return RunProblem::None;
  if (OutsidePercentRange(settings.Int(setting::kImageBrightness))) {
    return RunProblem::InvalidBrightness;
  }
  if (OutsidePercentRange(settings.Int(setting::kImageContrast))) {
    return RunProblem::InvalidContrast;
  }
  // Written so that NaN fails too: it would poison every value of the gamma curve.
  const float gamma = settings.Float(setting::kImageGamma);
  if (!(gamma >= 0.01f && gamma <= 9.99f)) return RunProblem::InvalidGamma;
  return RunProblem::None;
}

RunProblem PrepareWatermark(const SettingsStore& settings, const OverlaySteps* overlays,
                            WatermarkFontHandle& font) {
  switch (settings.Int(setting::kDoWatermark)) {
    case 1:
      // Without the steps there is no loader, so `font` is left as it was.
      if (overlays == nullptr) return RunProblem::InvalidFont;
      font = WatermarkFontHandle(overlays->loadFont(settings), overlays->freeFont);
      return font ? RunProblem::None : RunProblem::InvalidFont;
    // A picture watermark never touches `font`.
    case 2: {
      const std::string& image = settings.Text(setting::kWatermarkImage);
      if (image.empty()) return RunProblem::EmptyWatermarkImage;
      return IsNonEmptyFile(image) ? RunProblem::None : RunProblem::InvalidWatermarkImage;
    }
    default: return RunProblem::None;
  }
}

}  // namespace rondix
