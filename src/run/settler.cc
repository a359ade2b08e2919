/*
 * Settles converted files one by one, keeping the run's counter, random value, claimed output
 * names and tally. For each file, Settle runs TakeName and then Advance. TakeName claims the
 * canonical output path, or abandons the file when a different input already holds that path.
 * Advance moves the counter and random value that later files read through GiveEarlierValues.
 * Publish commits the output, counts it, dates it and reports it, under the optional publishing
 * mutex. FlushFolders flushes the folders written into, and Record saves counter, random value and
 * last input into the project state.
 */
#include "run/settler.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/file_time.h"
#include "platform/paths.h"

namespace rondix {

Settler::Settler(const RunContext& ctx, const RunPlan& plan, int32_t total)
    : ctx_(ctx), plan_(plan), counter_(plan.firstCounter), randomValue_(plan.firstRandomValue) {
  tally_.total = total;
}

void Settler::Settle(ConvertedFile& file) {
  // An up-to-date file claims no name and moves neither the counter nor the random value.
  if (file.outcome.upToDate) return;
  TakeName(file);
  Advance(file);
}

void Settler::Publish(ConvertedFile& file) {
  // The gate has no mutex when the context gives none, and every lock below checks mutex() first.
  std::unique_lock<std::mutex> gate;
  if (ctx_.publishing != nullptr)
    gate = std::unique_lock<std::mutex>(*ctx_.publishing, std::defer_lock);
  if (file.outcome.upToDate) {
    if (gate.mutex() != nullptr) gate.lock();
    const FileOutcome& out = file.outcome;
    if (plan_.debugLines) {
      ctx_.printLine("Processing: " + out.facts.inputPath);
      ctx_.printLine("Up to date: " + out.facts.outputPath);
    }
    ++tally_.upToDate;
    ++tally_.settled;
    if (ctx_.onSettled) ctx_.onSettled(out, tally_);
    return;
  }
  // Commit receives the gate and may return with it locked. The next line locks only if it is not
  // already held, so the rest runs under the lock either way.
  PutInPlace(file, gate);
  if (gate.mutex() != nullptr && !gate.owns_lock()) gate.lock();
  const FileOutcome& out = file.outcome;
  lastInput_ = out.facts.inputPath;
  if (plan_.debugLines) {
    ctx_.printLine("Processing: " + out.facts.inputPath);
    ctx_.printLine("File Format: " + out.fileFormat);
    ctx_.printLine(out.written      ? "[OK] Saving As: " + out.facts.outputPath
                   : out.wouldWrite ? std::string(kWouldSaveAs) + out.facts.outputPath
                                    : std::string("[ERROR] Unable to convert the file!"));
  }
  Count(out);
  // The file date is applied only to a file actually written. Dry-run files and failed files are
  // left untouched.
  if (out.written) ApplyFileDate(plan_.fileDate, out.facts.inputPath, out.facts.outputPath);
  if (ctx_.onSettled) ctx_.onSettled(out, tally_);
}

namespace {

// One spelling for every path to a file: links at its end followed, its folder resolved.
std::string CanonicalOutput(const std::string& path) {
  std::string target = FollowLinks(path);
  // FollowLinks gives an empty result when it cannot resolve, and a CanonicalFile failure falls
  // back to the followed path. A name that is not yet on disk therefore still compares by its
  // spelling.
  if (target.empty()) target = path;
  int error = 0;
  return CanonicalFile(target, error).value_or(target);
}

}  // namespace

bool Settler::NameTaken(const std::string& outputPath) const {
  return writtenBy_.contains(CanonicalOutput(outputPath));
}

void Settler::TakeName(ConvertedFile& file) {
  FileOutcome& out = file.outcome;
  // A dry run's file takes its name as the written file would.
  if (!file.output && !out.wouldWrite) return;
  const std::string& path = out.facts.outputPath;
  const std::string canonical = CanonicalOutput(path);
  const auto earlier = writtenBy_.find(canonical);
  // The same input reaching the same name again keeps it. A different input loses it: its output
  // is abandoned and wouldWrite cleared, so Count tallies it as failed with this reason.
  if (earlier != writtenBy_.end() && earlier->second != out.facts.inputPath) {
    file.output.Abandon();
    out.wouldWrite = false;
    out.reason = "same output name as " + earlier->second + ": " + path;
  } else if (earlier == writtenBy_.end()) {
    writtenBy_.emplace(canonical, out.facts.inputPath);
  }
}

void Settler::Advance(const ConvertedFile& file) {
  if (file.output || file.outcome.wouldWrite) {
    // Only a file with output, real or dry-run, gets at least 1000 ms here (12 ms becomes 1000).
    // It also draws a new random value and advances %n%. Any other file sets 0 and leaves both
    // values for the next file.
    lastFileTime_ = std::max<int64_t>(file.outcome.milliseconds, 1000);
    randomValue_ = RandomProjectValue();
    ++counter_;
  } else {
    lastFileTime_ = 0;
  }
}

void Settler::PutInPlace(ConvertedFile& file, std::unique_lock<std::mutex>& gate) {
  if (!file.output) return;
  FileOutcome& out = file.outcome;
  std::string error;
  if (const std::string folder = file.output.folder();
      file.output.Commit(error, FileReplacement::FolderFlush::ByCaller, &gate)) {
    out.written = true;
    foldersToFlush_.insert(folder);
  } else {
    out.reason = "cannot write " + out.facts.outputPath + ": " + error;
  }
}

void Settler::Count(const FileOutcome& out) {
  if (out.written) {
    ++tally_.written;
  } else if (out.wouldWrite) {
    ++tally_.wouldWrite;
  } else {
    ++tally_.failed;
  }
  ++tally_.settled;
}

void Settler::FlushFolders(const std::vector<std::string>& alsoFolders) {
  foldersToFlush_.insert(alsoFolders.begin(), alsoFolders.end());
  // foldersToFlush_ holds each folder once, so several files written into one folder cause a
  // single flush.
  const std::vector<std::string> folders(foldersToFlush_.begin(), foldersToFlush_.end());
  rondix::FlushFolders(folders);
  foldersToFlush_.clear();
}

void Settler::GiveEarlierValues(FileFacts& facts) const {
  facts.counter = counter_;
  facts.randomValue = randomValue_;
}

void Settler::Record(ProjectState& state) const {
  state.fileCounter = counter_;
  state.randomValue = randomValue_;
  if (lastInput_) state.currentInputPath = *lastInput_;
}

bool ApplyFileDate(const FileDate& date, const std::string& inputPath,
                   const std::string& outputPath) {
  // Rule 1 copies the input's modified time, and rule 2 sets the custom seconds. Any other value,
  // 0 included, keeps the time of writing and reports success.
  switch (date.rule) {
    case 1:  // ORIGINAL
      return CopyFileModifiedTime(inputPath, outputPath);
    case 2:  // CUSTOM
      return SetFileModifiedTime(outputPath, date.custom);
    default:  // CURRENT: the time of writing
      return true;
  }
}

}  // namespace rondix
