// Settling the files of a run, one at a time in input order, in two steps. Settle decides,
// under the run order's lock: whether an earlier file of the run took the file's name, and
// what the file leaves for the next (the counter, the random value, the time it took), so
// later files can be named at once. Publish then, on the publisher's thread and in the same
// order, puts the flushed file in place, stamps its date, counts it and tells the driver.
// A file whose rename then fails still used its counter value: that number stays unused.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/project.h"
#include "run/file_facts.h"
#include "run/file_outcome.h"
#include "run/pipeline.h"
#include "run/run_context.h"
#include "run/run_plan.h"

namespace rondix {

// In a dry run, what stands where "[OK] Saving As: " would, before the output's path.
inline constexpr std::string_view kWouldSaveAs = "[DRY RUN] Would Save As: ";

class Settler {
 public:
  // `ctx` gives the debug line printer, the publishing lock and the driver's onSettled.
  Settler(const RunContext& ctx, const RunPlan& plan, int32_t total);

  // Decides for one converted file. Called in input order, one file at a time.
  void Settle(ConvertedFile& file);

  // Puts a settled file in place and reports it. Called in input order, on one thread.
  void Publish(ConvertedFile& file);

  // Whether a settled file of this run was written to `outputPath`, however it is spelled
  // (links and "." or ".." in its folders resolved). For a file whose earlier files are all
  // settled.
  bool NameTaken(const std::string& outputPath) const;

  // Gives `facts` the counter and random value the settled files leave; for a file whose
  // earlier files are all settled.
  void GiveEarlierValues(FileFacts& facts) const;

  // Milliseconds of the last settled file: at least 1000 when it goes to be written, 0 when
  // it failed; 0 before the first. Read by workers while files are settled.
  int64_t lastFileTime() const { return lastFileTime_.load(); }

  // The published files' counts; read once publishing has ended.
  const RunTally& tally() const { return tally_; }
  // The run's files, once publishing has ended: a run fed while it goes on knows them then.
  void SetTotal(int32_t total) { tally_.total = total; }

  // Makes the renames of the run durable: each folder a file went into is flushed once, after
  // the last file, and before the run says it is complete.
  // `alsoFolders` are flushed with them: the folders above folders the run made.
  void FlushFolders(const std::vector<std::string>& alsoFolders);

  // What the run leaves in the project's records once it has ended: the counter and the
  // random value the next run goes on from, and the last settled file's input (where the
  // desktop's file dialogs start).
  void Record(ProjectState& state) const;

 private:
  // Refuses the file's output when an earlier file of this run took that name, else
  // takes the name for it. A later version of the same input (a watched file saved again
  // while the run goes on) takes its own name again.
  void TakeName(ConvertedFile& file);
  // Moves the counter, the random value and the file time on.
  void Advance(const ConvertedFile& file);
  // Commits the file's output, taking `gate` right before the rename.
  void PutInPlace(ConvertedFile& file, std::unique_lock<std::mutex>& gate);
  void Count(const FileOutcome& out);

  const RunContext& ctx_;
  const RunPlan& plan_;
  RunTally tally_;
  int32_t counter_;
  int32_t randomValue_;
  std::atomic<int64_t> lastFileTime_{0};
  // Under the run order's lock:
  std::map<std::string, std::string> writtenBy_;  // canonical output path -> input, this run
  // On the publisher's thread:
  std::set<std::string> foldersToFlush_;
  std::optional<std::string> lastInput_;  // of the last file put in place or failed
};

// Stamps the output's modification time by the run's rule. False when the time could not
// be set.
bool ApplyFileDate(const FileDate& date, const std::string& inputPath,
                   const std::string& outputPath);

}  // namespace rondix
