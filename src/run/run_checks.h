// The checks a run makes before it starts, shared by the console and the desktop. Each
// names the first problem it finds (RunProblem::None when there is none); a front end makes
// the checks it needs in its own order (the console lists settings between them) and words
// each problem in its own way.
#pragma once
#include <cstdint>
#include <string>

#include "core/project.h"
#include "core/settings.h"
#include "run/overlay_steps.h"

namespace rondix {

enum class RunProblem {
  None,
  // Inputs.
  MissingInputFile,  // a file named after "-i" does not exist
  InputPathTooLong,  // a path named after "-i" is longer than the system takes
  NotAnInputFile,    // a file named after "-i" has no extension or is not a non-empty file
  EmptyInputFolder,  // a folder named after "-i" holds no TGA file
  BadInputList,      // a list of inputs cannot be read or has a line that names none
  NoInputFiles,      // nothing to convert
  // Output folder.
  NoOutputFolder,       // none was given
  OutputFolderAbove,    // it begins with ".."
  InvalidOutputFolder,  // it is not an existing folder
  // Output format.
  InvalidConversionType,  // not a format the program writes
  InvalidBitDepth,        // the format's depth setting is not one of its depths
  InvalidQuality,         // the format's quality is outside 1..100
  // Image steps.
  InvalidWidth,       // resizing with a width of 0
  InvalidHeight,      // resizing with a height of 0 (also with the aspect ratio kept)
  InvalidBrightness,  // colour correction with a brightness outside -100..100
  InvalidContrast,    // ... a contrast outside -100..100
  InvalidGamma,       // ... a gamma outside 0.01..9.99, or not a number
  // Watermark.
  InvalidFont,            // the text watermark's font cannot be loaded
  EmptyWatermarkImage,    // a picture watermark without a file name
  InvalidWatermarkImage,  // a picture watermark whose file is missing or empty
};

// Inputs. A file named after "-i" must be a non-empty file with an extension; a folder named
// there must have brought at least one file; and the run must have something to convert.
RunProblem CheckNamedInputFile(const std::string& path);
// A named file that exists, has an extension and holds nothing (an export that crashed).
bool IsEmptyNamedFile(const std::string& path);
RunProblem CheckNamedInputFolder(int32_t filesFound);
RunProblem CheckInputFiles(const InputList& inputs);

// The output folder: given at all, not above the working folder, and an existing folder.
RunProblem CheckOutputFolderGiven(const std::string& folder);
RunProblem CheckOutputFolderNotAbove(const std::string& folder);
RunProblem CheckOutputFolderExists(const std::string& folder);

// The output format: one the program writes; then its depth setting, and its quality when
// `quality` names one.
RunProblem CheckConversionType(const std::string& extension);
RunProblem CheckOutputSettings(const std::string& extension, const SettingsStore& settings,
                               SettingName quality);

// Both sizes must be set when resizing is on.
RunProblem CheckResize(const SettingsStore& settings);

// Brightness, contrast and gamma in their ranges when colour correction is on.
RunProblem CheckColorCorrection(const SettingsStore& settings);

// A text watermark loads its font with `overlays` into a handle that frees it after the
// run (no steps: no font); a picture watermark needs a non-empty file.
RunProblem PrepareWatermark(const SettingsStore& settings, const OverlaySteps* overlays,
                            WatermarkFontHandle& font);

}  // namespace rondix
