// Applying one command-line option, and the value rules of options and profiles.
//
// Long options take the text after "=" of their own parameter; "-i", "-o" and "-c" take the
// next parameter. A value is missing when it is empty or begins with "--" ("-" for the
// three options with a short form); the option loop then stops with
// "Incorrect number of parameters".
#pragma once
#include <string>
#include <string_view>

#include "cli/option_table.h"
#include "cli/parameters.h"
#include "core/project.h"
#include "core/settings.h"

namespace rondix {

// The front end's own switches, both off at start.
struct FrontEndFlags {
  bool quiet = false;
  bool pause = false;
  int32_t jobs = 0;            // "--jobs": workers of the run; 0 = one per online processor
  bool followLinks = false;    // "--follow-links": folder walks enter links to folders
  std::string filesFrom;       // "--files-from": the list's path, "-" for standard input
  bool nullSeparated = false;  // "--null": the list's names end with a zero byte
  int32_t shardIndex = 0;      // Decimal digits only, from `least` to `most`; -1 for anything else.
  int32_t ParseCount(std::string_view value, int32_t least, int32_t most);

  // "--shard=I/N": this run takes the files at I, I + N, ...
  int32_t shardCount = 0;        // 0: every file
  bool update = false;           // "--update": leave files whose output is not older
  std::string report;            // "--report": a file, "-" for standard output, empty for none
  bool dryRun = false;           // "--dry-run": read, check and name every file, write nothing
  bool watch = false;            // "--watch": stay and convert each file as it is saved
  int32_t watchDelayMs = 200;    // "--watch-delay": quiet time before a changed file is taken
  int32_t watchPollSeconds = 0;  // "--watch-poll": look at everything this often; 0: never
};

// What the options write to.
struct OptionContext {
  Parameters params;
  SettingsStore& settings;
  ProjectState& project;
  FrontEndFlags& flags;
};

struct OptionResult {
  int nextIndex = 0;    // the parameter to look at next
  std::string error;    // empty on success
  std::string note;     // why, for standard error ("PATH: not a regular file"); may be empty
  std::string warning;  // a line for standard error about an option that was applied anyway
};

inline constexpr std::string_view kIncorrectParameters = "Incorrect number of parameters";
inline constexpr std::string_view kInvalidProfile = "Invalid profile file";
inline constexpr std::string_view kInvalidJobs = "Invalid jobs value";
inline constexpr std::string_view kInvalidShard = "Invalid shard value";
inline constexpr std::string_view kInvalidReport = "Invalid report file";
inline constexpr std::string_view kUpdateWithCountedName =
    "--update cannot tell which %n% or %rnd% name a file would get";
inline constexpr std::string_view kWatchWithCountedName =
    "--watch cannot tell which %n% or %rnd% name a file would get";
inline constexpr std::string_view kWatchWithShard =
    "--watch takes every file saved, so it cannot share a tree with --shard";
inline constexpr std::string_view kInvalidWatchDelay = "Invalid watch delay value";
inline constexpr std::string_view kInvalidWatchPoll = "Invalid watch poll value";
inline constexpr int32_t kMaxJobs = 1024;
inline constexpr int32_t kMaxWatchDelayMs = 3600000;
inline constexpr int32_t kMaxWatchPollSeconds = 86400;
// Ends the options: every later word is an input that must exist, as after "-i".
inline constexpr std::string_view kEndOfOptions = "--";

// The "--jobs" value, or 0 when it is not a number from 1 to kMaxJobs.
int32_t ParseJobs(std::string_view value);

// Decimal digits only, from `least` to `most`; -1 for anything else.
int32_t ParseCount(std::string_view value, int32_t least, int32_t most);

// "--shard=I/N" into index and count; false unless 0 <= I < N.
bool ParseShard(std::string_view value, int32_t& index, int32_t& count);

// Applies the parameter at `index`, whose OptionName is `name`. A name the table does not
// know (the empty name of a plain word included) does nothing.
OptionResult ApplyOption(OptionContext& ctx, std::string_view name, int index);

// Stores an option's value in its setting by the option's kind, after giving the fixed
// fields their values. Only for options whose target is a setting; a flag ignores `value`.
void StoreOptionValue(const OptionDef& def, std::string_view value, SettingsStore& settings);

}  // namespace rondix
