// The machine-readable record of a run (--report): JSON Lines, one object per file in input
// order as it is settled, then one with the totals. RunReport writes it record by record; a
// run that a signal stops still ends its report: every file not settled yet gets a "skipped"
// record, in the run's order, and the totals follow, so a cluster job that is preempted
// leaves a list of what is left to do.
//
//   {"input":"in/a.tga","output":"/out/a.png","status":"converted","reason":"",
//    "input_bytes":1234,"output_bytes":567,"width":64,"height":48,"bpp_in":24,"bpp_out":24,
//    "ms":12}
//   {"totals":true,"files":3,"converted":1,"failed":1,"up_to_date":1,"skipped":0}
//
// "status" is "converted", "failed", "up-to-date", "skipped" (a run stopped by a signal never
// got to the file) or, in a dry run, "would-convert" (and the totals get "would_convert");
// "reason" says why a file failed or was skipped. Sizes are 0 where there is no
// file, width and height 0 where the picture was not decoded. Paths are the bytes of the file
// names; bytes that are not UTF-8 become U+FFFD, and such a path gets "input_hex" (or
// "output_hex") beside it: the name's exact bytes in lower-case hexadecimal.
#pragma once
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/project.h"
#include "platform/atomic_file.h"
#include "run/file_outcome.h"

namespace rondix {

// `text` as a JSON string, quotes included.
std::string JsonString(std::string_view text);

// The record of one settled file.
std::string ReportLine(const FileOutcome& file);

// The last record; a dry run's also counts the files it would have written.
std::string ReportTotals(const RunTally& tally, bool dryRun = false);

class RunReport {
 public:
  // `inputs` are the run's files, in its order. Until Open, every call does nothing.
  RunReport(const InputList& inputs, bool dryRun);

  // Records into `stream` (standard output); `flushEach`: each record is written out as it
  // is made, for readers that follow the stream.
  void Open(std::FILE* stream, bool flushEach = false);
  // Records into the file `path`, replaced when the record ends. False when it cannot be
  // written, error() telling the system's reason.
  bool Open(const std::string& path);

  // Records into the file `path` as they are made, each written out at once (a watch's record,
  // which has no end to wait for). False as Open.
  bool OpenInPlace(const std::string& path);
  ~RunReport();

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
  std::FILE* inPlace_ = nullptr;  // opened by OpenInPlace, closed at the end
  bool flushEach_ = false;
  std::vector<std::string> inputs_;  // as shown, in the run's order
  bool dryRun_ = false;
  size_t recorded_ = 0;
  RunTally last_;
  bool ended_ = false;
  int streamError_ = 0;  // errno of the stream's failure, when it is not a file of ours
};

}  // namespace rondix
