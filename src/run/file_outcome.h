// What the conversion of one file gives back: a value, so that files converted side by
// side never share fields.
#pragma once
#include <cstdint>
#include <string>

#include "run/file_facts.h"

namespace rondix {

struct FileOutcome {
  FileFacts facts;  // as far as the conversion got
  bool written = false;
  bool upToDate = false;     // left alone: its output is not older than it
  bool wouldWrite = false;   // a dry run got as far as writing it
  bool skipped = false;      // a stopped run never got to it
  std::string fileFormat;    // what the file is, for the debug lines
  int64_t milliseconds = 0;  // time the conversion took
  std::string reason;        // why it was not written; empty when it was
};

// Where a run stands, as its files are settled in input order.
struct RunTally {
  int32_t total = 0;
  int32_t settled = 0;
  int32_t written = 0;
  int32_t failed = 0;
  int32_t upToDate = 0;
  int32_t wouldWrite = 0;  // files a dry run would have written
  int32_t skipped = 0;     // files a stopped run never got to
};

// Adds a settled file to a tally kept by hand (one that spans several runs).
inline void CountOutcome(RunTally& tally, const FileOutcome& file) {
  ++tally.total;
  ++tally.settled;
  if (file.upToDate) {
    ++tally.upToDate;
  } else if (file.written) {
    ++tally.written;
  } else if (file.wouldWrite) {
    ++tally.wouldWrite;
  } else if (file.skipped) {
    ++tally.skipped;
  } else {
    ++tally.failed;
  }
}

}  // namespace rondix
