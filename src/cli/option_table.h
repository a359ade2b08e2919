// The command-line options: one constexpr table (cli/option_rows.h) declares each option
// once. A row binds the option to the setting or project field it changes, the kind of its
// value, its vocabulary and the fixed fields it also sets, and carries what the reference
// documentation says about it. The setting's key, type and default are its row in
// core/settings_table.h, named through SettingName. The same table serves the "CLI" group of
// profile files.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/keywords.h"
#include "core/setting_names.h"

namespace rondix {

enum class ValueKind : uint8_t {
  Flag,     // no value; "=..." after a long flag is ignored
  Keyword,  // ParseKeyword in `vocabulary`; unknown words give 0
  Integer,  // ParseOptionInteger
  Decimal,  // ParseOptionDecimal
  Text,     // used as given, after the quote rules
};

// What an option changes besides a setting of the store.
enum class OptionTarget : uint8_t {
  Setting,        // `setting` of the settings store
  InputPath,      // ProjectState::commandLineInputs (and the console-run flag)
  OutputFolder,   // ProjectState::currentOutputFolder
  OutputFormat,   // ProjectState::outputExtension
  Profile,        // runs LoadProfile
  DebugMode,      // ProjectState::modeMarker = "DEBUG"
  Quiet,          // quiet flag of the front end
  Pause,          // pause flag of the front end
  Jobs,           // number of workers of the run; also read from profiles
  FollowLinks,    // folder walks enter links to folders
  FilesFrom,      // a list of inputs, one per line ("-": standard input)
  NullSeparated,  // that list's names end with a zero byte
  Shard,          // "I/N": only the files whose place in the run is I modulo N
  Update,         // leave files whose output is not older than them
  Report,         // where the JSON Lines record of the run goes ("-": standard output)
  DryRun,         // everything but writing
  Watch,          // stay and convert each file as it is saved
  WatchDelay,     // quiet time after a file's last change, in milliseconds
  WatchPoll,      // a look at everything every so many seconds
};

// Where the debug listing of a run shows an option's setting (cli/debug_listing.h).
enum class ListingGroup : uint8_t {
  None,            // not listed
  Alone,           // a line of its own, placed by the run (ListingOf)
  Format,          // with its input or output format: the rows whose key begins with the
                   // format's name ("PNG Compression"), which stand together in the table
  Rotation,        // when rotation is on
  ResizeDetails,   // after width and height, when resizing is on
  Flip,            // always
  FrameDetails,    // when a frame is on
  TextWatermark,   // for a text watermark
  ImageWatermark,  // for a picture watermark
};

// How a listing line writes its value.
enum class ListingValue : uint8_t {
  Number,   // decimal
  Keyword,  // KeywordName(vocabulary, value)
  Text,     // as stored
  Gamma,    // two decimals (decimal options)
  Size,     // number, blank, SizeUnit keyword of `second`
  Offsets,  // `setting` + "/" + `second`
};

// A setting given a fixed value whenever the option is applied ("Do Image Resize" = 1).
struct FixedSetting {
  SettingName setting;  // empty: none
  int32_t value = 0;
};

struct OptionDef {
  std::string_view name;       // long form, upper case: "--JPG-QUALITY"
  std::string_view shortName;  // "-I", "-O", "-C", "-D", "-Q", "-P"; empty for the others
  ValueKind kind;
  OptionTarget target = OptionTarget::Setting;
  SettingName setting = {};
  std::optional<Vocabulary> vocabulary = {};  // Keyword options only
  int32_t flagValue = 1;                      // what a flag stores in its setting
  FixedSetting also = {};
  bool commandLineOnly = false;       // project and run options: not read from profiles
  std::string_view profileName = {};  // key in a profile when it differs from `name`
  bool profileStripsQuotes = false;   // profile value loses its surrounding double quotes
  bool joinsQuotedValue = false;      // text value may run over several parameters

  // Reference documentation (cli/option_docs.h). An option without `help` is described
  // from the tables alone (the bit depths).
  std::string_view valueName = {};  // "FILE", "1..100"; empty: named after the kind
  std::string_view words = {};      // keyword options: the words worth offering, "|" between;
                                    // empty: the whole vocabulary
  std::string_view help = {};       // sentences; the default is appended where one applies

  // Debug listing: where the setting is listed, under which label ("Brightness: ") and how
  // its value is written (from the kind unless given).
  ListingGroup listed = ListingGroup::None;
  std::string_view label = {};
  ListingValue shown = ListingValue::Number;
  SettingName second = {};  // Size: the unit setting; Offsets: the y setting

  // The rows are written as a kind's constructor (cli/option_rows.h) followed by these,
  // each filling in one more part.
  constexpr OptionDef Takes(std::string_view value) const {
    OptionDef def = *this;
    def.valueName = value;
    return def;
  }
  constexpr OptionDef Offers(std::string_view keywordWords) const {
    OptionDef def = *this;
    def.words = keywordWords;
    return def;
  }
  constexpr OptionDef Help(std::string_view text) const {
    OptionDef def = *this;
    def.help = text;
    return def;
  }
  constexpr OptionDef Listed(ListingGroup group, std::string_view text) const {
    return ListedAs(group, text, ShownFromKind(), {});
  }
  constexpr OptionDef ListedAs(ListingGroup group, std::string_view text, ListingValue value,
                               SettingName other) const {
    OptionDef def = *this;
    def.listed = group;
    def.label = text;
    def.shown = value;
    def.second = other;
    return def;
  }

 private:
  constexpr ListingValue ShownFromKind() const {
    switch (kind) {
      case ValueKind::Keyword: return ListingValue::Keyword;
      case ValueKind::Text: return ListingValue::Text;
      case ValueKind::Decimal: return ListingValue::Gamma;
      case ValueKind::Flag:
      case ValueKind::Integer: break;
    }
    return ListingValue::Number;
  }
};

std::span<const OptionDef> OptionTable();

// The option whose long or short name equals `name` (already upper-cased, as OptionName
// gives it); nullptr for any other name, "" included.
const OptionDef* FindOption(std::string_view name);

// The option a profile key stands for (any letter case); nullptr when profiles do not
// know the key.
const OptionDef* FindProfileOption(std::string_view key);

}  // namespace rondix
