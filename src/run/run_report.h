// The machine-readable record of a run (--report): JSON Lines, one object per file in input
// order as it is settled, then one with the totals.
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
#include <string>
#include <string_view>

#include "run/file_outcome.h"

namespace rondix {

// `text` as a JSON string, quotes included.
std::string JsonString(std::string_view text);

// The record of one settled file.
std::string ReportLine(const FileOutcome& file);

// The last record; a dry run's also counts the files it would have written.
std::string ReportTotals(const RunTally& tally, bool dryRun = false);

}  // namespace rondix
