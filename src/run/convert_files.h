// The many-file run: every InputList entry converted by the plan's workers side by side,
// and settled in input order (run_order.h, settler.h), so names, counters and printed lines
// come out as in a run with one worker.
#pragma once
#include "run/file_outcome.h"
#include "run/job_feed.h"
#include "run/run_context.h"

namespace rondix {

// Converts every InputList entry in map order with ctx.jobs workers while progress.running
// is not 0; a stop lets the files in progress finish and starts no more, and so does a pause
// until it ends. Updates the progress record under its lock and sets filesConverted at the
// end, when it also leaves the counter, the random value and the last file's facts in
// ctx.project.state. Returns the run's final tally.
RunTally ConvertFiles(RunContext& ctx);

// The same over the files of `feed`, in the order they come, until it is closed and every
// file in it was taken (the InputList is not read). An open feed is converted with ctx.jobs
// workers however few files it holds; the tally's total is the files the feed was given.
// A stop with the feed open ends once the feed is closed.
RunTally ConvertFiles(RunContext& ctx, JobFeed& feed);

}  // namespace rondix
