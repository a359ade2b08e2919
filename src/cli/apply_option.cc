/*
 * Applies one command-line word at a time. ApplyOption looks the name up and finds its value, then
 * updates the project, the front-end flags or, through StoreOptionValue, the settings store. It
 * returns the index of the next word to read and an error text on which the caller stops. Plain
 * words become candidate inputs, and the end-of-options marker turns every later word into an
 * input. The count and shard parsers take nothing but plain digits within a range.
 */
#include "cli/apply_option.h"

#include <algorithm>

#include "cli/option_warnings.h"
#include "cli/profile.h"
#include "cli/value_kinds.h"
#include "core/keywords.h"
#include "core/project.h"
#include "core/text.h"
#include "platform/file_kind.h"

namespace rondix {
namespace {

// Flags with a field of their own set it. Any other flag goes to the settings with no value, and
// StoreOptionValue then writes its flagValue.
void ApplyFlag(const OptionDef& def, OptionContext& ctx) {
  switch (def.target) {
    case OptionTarget::DebugMode: ctx.project.modeMarker = "DEBUG"; break;
    case OptionTarget::Quiet: ctx.flags.quiet = true; break;
    case OptionTarget::Pause: ctx.flags.pause = true; break;
    case OptionTarget::FollowLinks: ctx.flags.followLinks = true; break;
    case OptionTarget::NullSeparated: ctx.flags.nullSeparated = true; break;
    case OptionTarget::Update: ctx.flags.update = true; break;
    case OptionTarget::DryRun: ctx.flags.dryRun = true; break;
    case OptionTarget::Watch: ctx.flags.watch = true; break;
    default: StoreOptionValue(def, {}, ctx.settings); break;
  }
}

// For an option with no short name, "-50" passes as a value and "--x" counts as missing. For one
// with a short name, any leading dash counts as missing.
bool ValueMissing(const OptionDef& def, std::string_view value) {
  if (value.empty()) return true;
  // "-i -q" must not swallow the next option; long options allow "-50".
  return def.shortName.empty() ? value.starts_with("--") : value.starts_with('-');
}

}  // namespace

// Only digits are allowed after trimming, so a sign or an inner blank gives -1. For example, " 12
// " with range 1..32 gives 12, while "+3" and "40" give -1. The -1 can stand for failure because
// every caller's least value is 0 or more.
int32_t ParseCount(std::string_view value, int32_t least, int32_t most) {
  const std::string_view trimmed = TrimBlanks(value);
  if (trimmed.empty() || trimmed.find_first_not_of("0123456789") != std::string_view::npos)
    return -1;
  const int32_t count = ParseOptionInteger(trimmed);
  return count >= least && count <= most ? count : -1;
}

// A refused value gives -1 from ParseCount, which becomes 0 here; ApplyOption reports that 0 as
// the jobs error.
int32_t ParseJobs(std::string_view value) { return std::max(0, ParseCount(value, 1, kMaxJobs)); }

void StoreOptionValue(const OptionDef& def, std::string_view value, SettingsStore& settings) {
  // The companion setting is written before the option's own, whatever the option's kind.
  if (!def.also.setting.empty()) settings.SetInt(def.also.setting, def.also.value);
  switch (def.kind) {
    case ValueKind::Flag: settings.SetInt(def.setting, def.flagValue); break;
    case ValueKind::Keyword:
      settings.SetInt(def.setting, ParseKeyword(*def.vocabulary, TrimBlanks(value)));
      break;
    case ValueKind::Integer: settings.SetInt(def.setting, ParseOptionInteger(value)); break;
    case ValueKind::Decimal: settings.SetFloat(def.setting, ParseOptionDecimal(value)); break;
    case ValueKind::Text: settings.SetText(def.setting, std::string(value)); break;
  }
}

// Takes "index/count", each part 1 to 9 digits, with count not zero and index below count. "2/4"
// gives 2 and 4, while "4/4", "1/0", "-1/3" and "1/" are refused and leave both outputs untouched.
// Nine digits keep each part below 10^9, within int32_t.
bool ParseShard(std::string_view value, int32_t& index, int32_t& count) {
  const size_t slash = value.find('/');
  if (slash == std::string_view::npos) return false;
  const auto number = [](std::string_view text, int64_t& out) {
    if (text.empty() || text.size() > 9) return false;
    out = 0;
    for (const char c : text) {
      if (c < '0' || c > '9') return false;
      out = out * 10 + (c - '0');
    }
    return true;
  };
  int64_t i = 0, n = 0;
  if (!number(value.substr(0, slash), i) || !number(value.substr(slash + 1), n) || n == 0 ||
      i >= n) {
    return false;
  }
  index = static_cast<int32_t>(i);
  count = static_cast<int32_t>(n);
  return true;
}

// The returned next index is always greater than index, so the caller's loop ends. A non-empty
// error text tells the caller to stop. The caller must pass an index within params.
OptionResult ApplyOption(OptionContext& ctx, std::string_view name, int index) {
  if (ctx.params[static_cast<size_t>(index)] == kEndOfOptions) {
    // Every later word is an input, also one that begins with "-" (a glob gave "-x.tga").
    ctx.project.consoleRun = 1;
    for (size_t later = static_cast<size_t>(index) + 1; later < ctx.params.size(); ++later) {
      ctx.project.commandLineInputs.push_back({ctx.params[later], true});
    }
    // Taking every remaining word ends the caller's loop.
    return {static_cast<int>(ctx.params.size()), {}};
  }
  const OptionDef* def = FindOption(name);
  if (def == nullptr) {
    // A plain word may name an input; the run decides once it knows it is a console run.
    const std::string& word = ctx.params[static_cast<size_t>(index)];
    // An empty word or an unknown word beginning with "-" is passed over without an error.
    if (!word.empty() && !word.starts_with('-'))
      ctx.project.commandLineInputs.push_back({word, false});
    return {index + 1, {}};
  }
  // Met before its value is checked: a bad "-i" still marks a console run.
  if (def->target == OptionTarget::InputPath) ctx.project.consoleRun = 1;
  if (def->kind == ValueKind::Flag) {
    ApplyFlag(*def, ctx);
    return {index + 1, {}};
  }

  // For the short name the value is the next word, as in "-i a.tga". Otherwise it comes from the
  // same word, as in "--width=50".
  int valueIndex = name == def->shortName ? index + 1 : index;
  std::string value = OptionValue(ctx.params, valueIndex);
  // An error result still advances past the word looked at as the value.
  if (ValueMissing(*def, value)) return {valueIndex + 1, std::string(kIncorrectParameters)};

  if (def->joinsQuotedValue) {
    value = JoinQuotedValue(ctx.params, std::move(value), valueIndex);
  } else if (def->kind == ValueKind::Text) {
    value = StripQuotes(std::move(value));
  }

  switch (def->target) {
    case OptionTarget::InputPath: ctx.project.commandLineInputs.push_back({value, true}); break;
    case OptionTarget::OutputFolder: ctx.project.currentOutputFolder = value; break;
    case OptionTarget::OutputFormat: ctx.project.outputExtension = value; break;
    case OptionTarget::Profile:
      if (std::string reason; !LoadProfile(value, ctx.settings, &ctx.flags, &reason)) {
        return {valueIndex + 1, std::string(kInvalidProfile),
                reason.empty() ? std::string() : value + ": " + reason};
      }
      break;
    case OptionTarget::Jobs:
      ctx.flags.jobs = ParseJobs(value);
      if (ctx.flags.jobs == 0) return {valueIndex + 1, std::string(kInvalidJobs)};
      break;
    case OptionTarget::WatchDelay:
      // A delay of 0 is allowed, but polling needs at least one second.
      ctx.flags.watchDelayMs = ParseCount(value, 0, kMaxWatchDelayMs);
      if (ctx.flags.watchDelayMs < 0) return {valueIndex + 1, std::string(kInvalidWatchDelay)};
      break;
    case OptionTarget::WatchPoll:
      ctx.flags.watchPollSeconds = ParseCount(value, 1, kMaxWatchPollSeconds);
      if (ctx.flags.watchPollSeconds < 0) return {valueIndex + 1, std::string(kInvalidWatchPoll)};
      break;
    case OptionTarget::FilesFrom:
      // A list names inputs as "-i" does, so it makes a console run too.
      ctx.flags.filesFrom = value;
      ctx.project.consoleRun = 1;
      break;
    case OptionTarget::Report: {
      // Its folder must be there now: a report is never begun that cannot be written.
      const size_t slash = value.rfind('/');
      // For example, "out/run.txt" checks "out/" and "run.txt" checks ".". The value "-" is
      // accepted without any folder check.
      const std::string folder = slash == std::string::npos ? "." : value.substr(0, slash + 1);
      if (value.empty() || (value != "-" && !IsFolder(folder))) {
        return {valueIndex + 1, std::string(kInvalidReport),
                value.empty() ? std::string() : folder + ": " + NotAFolderReason(folder)};
      }
      ctx.flags.report = value;
      break;
    }
    case OptionTarget::Shard:
      if (!ParseShard(value, ctx.flags.shardIndex, ctx.flags.shardCount)) {
        return {valueIndex + 1, std::string(kInvalidShard)};
      }
      break;
    default:
      // Every other target is a plain setting; its result can carry a warning about the keyword
      // value.
      StoreOptionValue(*def, value, ctx.settings);
      return {valueIndex + 1, {}, {}, KeywordValueWarning(*def, value)};
  }
  return {valueIndex + 1, {}};
}

}  // namespace rondix
