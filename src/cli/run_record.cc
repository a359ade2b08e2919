/*
 * Writes the report record by record under one mutex: File adds a line per settled file and keeps
 * the latest tally, End writes the totals, and Stop first writes a skipped line for each input
 * past those already recorded. Finish writes the totals once; later calls, and calls before Open,
 * return true without writing.
 */
#include "cli/run_record.h"

#include <cerrno>

#include "run/run_report.h"

namespace rondix {
namespace {

std::vector<std::string> ShownPaths(const InputList& inputs) {
  std::vector<std::string> paths;
  paths.reserve(inputs.size());
  for (const auto& [path, entry] : inputs) {
    paths.push_back(entry.ShownPath(path));
  }
  return paths;
}

}  // namespace

RunRecord::RunRecord(const InputList& inputs, bool dryRun)
    : inputs_(ShownPaths(inputs)), dryRun_(dryRun) {
  // A Stop before any file is settled still reports the run's total from this tally.
  last_.total = static_cast<int32_t>(inputs_.size());
}

void RunRecord::Open(std::FILE* stream) { stream_ = stream; }

bool RunRecord::Open(const std::string& path) {
  file_ = std::make_unique<FileReplacement>(path);
  stream_ = file_->Stream();
  return stream_ != nullptr;
}

void RunRecord::File(const FileOutcome& file, const RunTally& tally) {
  if (stream_ == nullptr) return;
  // Made outside the lock: a line looks at its files' sizes.
  const std::string line = ReportLine(file);
  std::lock_guard<std::mutex> guard(mutex_);
  // A file settled after End or Stop adds nothing behind the totals.
  if (ended_) return;
  std::fprintf(stream_, "%s\n", line.c_str());
  ++recorded_;
  last_ = tally;
}

bool RunRecord::End(const RunTally& tally) {
  std::lock_guard<std::mutex> guard(mutex_);
  return Finish(tally);
}

bool RunRecord::Stop() {
  std::lock_guard<std::mutex> guard(mutex_);
  if (stream_ == nullptr || ended_) return true;
  RunTally tally = last_;
  // Inputs from index recorded_ on count as unsettled: with 10 inputs and 4 recorded, six skipped
  // lines follow and tally.skipped grows by 6.
  for (size_t i = recorded_; i < inputs_.size(); ++i) {
    FileOutcome skipped;
    skipped.facts.inputPath = inputs_[i];
    skipped.skipped = true;
    skipped.reason = "the run was stopped";
    std::fprintf(stream_, "%s\n", ReportLine(skipped).c_str());
    ++tally.skipped;
  }
  return Finish(tally);
}

bool RunRecord::Finish(RunTally tally) {
  if (stream_ == nullptr || ended_) return true;
  ended_ = true;
  std::fprintf(stream_, "%s\n", ReportTotals(tally, dryRun_).c_str());
  if (!file_) {
    // Standard output may be a full disk or a closed pipe as well.
    errno = 0;
    if (std::fflush(stream_) == 0 && !std::ferror(stream_)) return true;
    streamError_ = errno != 0 ? errno : EIO;
    return false;
  }
  // A report file is put in place only by Commit, whose result is returned.
  return file_->Commit();
}

}  // namespace rondix
