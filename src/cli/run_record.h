// The --report of a console run, written record by record as files are settled. A run that a
// signal stops still ends its report: every file not settled yet gets a "skipped" record, in
// the run's order, and the totals follow, so a cluster job that is preempted leaves a list of
// what is left to do.
#pragma once
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/project.h"
#include "platform/atomic_file.h"
#include "run/file_outcome.h"

namespace rondix {

class RunRecord {
 public:
  // `inputs` are the run's files, in its order. Until Open, every call does nothing.
  RunRecord(const InputList& inputs, bool dryRun);

  // Records into `stream` (standard output).
  void Open(std::FILE* stream);
  // Records into the file `path`, replaced when the record ends. False when it cannot be
  // written, error() telling the system's reason.
  bool Open(const std::string& path);

  // errno of the report file's failure; 0 when none.
  int error() const { return file_ ? file_->error() : streamError_; }

  // One settled file, with the run's tally after it. Ignored once the record has ended.
  void File(const FileOutcome& file, const RunTally& tally);

  // Ends the record after the whole run: the totals. False when the report could not be
  // written whole or put in place (error() says why).
  bool End(const RunTally& tally);

  // Ends the record of a run stopped part-way (from the stop signal's thread): the files not
  // recorded yet are skipped. False as End.
  bool Stop();

 private:
  bool Finish(RunTally tally);

  std::mutex mutex_;
  std::unique_ptr<FileReplacement> file_;
  std::FILE* stream_ = nullptr;
  std::vector<std::string> inputs_;  // as shown, in the run's order
  bool dryRun_ = false;
  size_t recorded_ = 0;
  RunTally last_;
  bool ended_ = false;
  int streamError_ = 0;  // errno of the stream's failure, when it is not a file of ours
};

}  // namespace rondix
