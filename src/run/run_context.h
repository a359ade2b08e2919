// What the worker of a run shares with its driver, and the records it works on.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "core/project.h"
#include "core/settings.h"
#include "run/file_outcome.h"
#include "run/overlay_steps.h"

namespace rondix {

// Progress of a run. The progress fields, filesConverted, `paused` and `converting` are read
// and written under `lock`; the driver clears `running` (under the lock) to stop after the
// files in hand, and sets `paused` to let those finish without starting another.
struct ConversionProgress {
  std::mutex lock;
  int32_t filesStarted = 0;
  std::string currentFile;
  int64_t lastFileTime = 0;  // ms of the previous file; >= 1000 on success, 0 on failure
  int32_t filesConverted = 0;
  std::atomic<int8_t> running{0};
  bool paused = false;
  int32_t converting = 0;  // files started and not yet converted
  // Told when `paused` or `running` changes and when a file's conversion ends.
  std::condition_variable changed;

  // Back to the start values of a run: nothing started, running.
  void Reset() {
    std::lock_guard<std::mutex> guard(lock);
    filesStarted = 0;
    currentFile.clear();
    lastFileTime = 0;
    filesConverted = 0;
    running = 1;
    paused = false;
    converting = 0;
  }
};

// What the driver chose for a run; its plan reads them where they are.
struct RunChoices {
  int32_t jobs = 1;               // files converted side by side
  bool besideInputs = false;      // each output goes to its own input's folder
  std::string workingFolder;      // what relative inputs are relative to, with besideInputs
  bool createSubfolders = false;  // make each input's relative subfolder as needed
  bool skipUpToDate = false;      // leave a file whose output is not older than it
  bool dryRun = false;            // every step but writing: no file, folder or temporary
};

// Everything one run reads and writes. The driver owns all of it and keeps it unchanged
// (apart from `progress`) while the workers run. The run reads the settings and `project`
// once, into its plan (run_plan.h), and writes back only when it ends (Settler::Record).
struct RunContext {
  const SettingsStore& settings;
  Project& project;
  ConversionProgress& progress;
  const WatermarkFont* font = nullptr;  // loaded by the driver when a text watermark is on
  // Prints one console line (debug mode of the console run); may be empty.
  std::function<void(const std::string&)> printLine;
  RunChoices choices;
  // Frame and watermark steps; a file that needs them fails without them.
  const OverlaySteps* overlays = nullptr;
  // Told of every file as it is settled, in input order; may be empty.
  std::function<void(const FileOutcome&, const RunTally&)> onSettled;
  // Told of every file (its path as shown) as a worker starts it, on that worker, so several
  // at once; may be empty.
  std::function<void(const std::string&)> onStarted;
  // Told on a worker when a pause holds back the file it was about to start; may be empty.
  std::function<void()> onHeldByPause;
  // Held from right before each file is put in place until it has been told (onSettled); a
  // driver that ends the run at once takes it first, so that every file in place has been
  // told of and no other is put in place. May be null.
  std::mutex* publishing = nullptr;
};

}  // namespace rondix
