// The debug listing of the console run: which settings are listed, under which labels and
// how each value is written. Integers and flags in decimal, enumerations by the name of
// their value in the vocabulary (nothing when the value has none), texts as stored, the
// gamma with two decimals, sizes with their unit, offsets as "x/y". The lines of options
// come from their rows (cli/option_rows.h); only settings no option sets are listed by hand.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/option_rows.h"
#include "core/keywords.h"
#include "core/settings.h"

namespace rondix {

struct ListingLine {
  std::string_view label;  // "Brightness: "
  SettingName setting;
  ListingValue kind = ListingValue::Number;
  std::optional<Vocabulary> vocabulary = {};  // Keyword lines only
  SettingName second = {};
};

// The line an option's row declares.
constexpr ListingLine ListingLineOf(const OptionDef& def) {
  return {def.label, def.setting, def.shown, def.vocabulary, def.second};
}

// Not constexpr on purpose: reaching it while looking up a listing line stops the build.
void NoListedOptionSetsThisSetting();

// The line of the option that sets `setting`, listed alone; any other setting does not
// build (a grouped line is printed with its group).
consteval ListingLine ListingOf(SettingName setting) {
  for (const OptionDef& def : option_rows::kOptions) {
    if (def.listed == ListingGroup::Alone && def.setting == setting) return ListingLineOf(def);
  }
  NoListedOptionSetsThisSetting();
  return {};
}

// Label followed by the formatted value.
std::string FormatListingLine(const ListingLine& line, const SettingsStore& settings);

// The lines of one output format after its bit-depth line, and its quality check.
struct FormatListing {
  std::string_view extension;
  std::span<const ListingLine> lines;
  SettingName quality = {};            // empty: no quality check
  std::string_view qualityError = {};  // printed when the quality is outside 1..100
};

// The row of one of the 23 formats that have a bit-depth setting; null for any other.
const FormatListing* FindFormatListing(std::string_view extension);

// The lines of an input family's load settings; none for "tga".
std::span<const ListingLine> InputFamilyListing(std::string_view family);

// Fixed groups of lines, in the order the run prints them.
std::span<const ListingLine> RotationListing();
std::span<const ListingLine> ResizeDetailsListing();  // after width and height
std::span<const ListingLine> FlipListing();
std::span<const ListingLine> FrameDetailsListing();  // when a frame is on
std::span<const ListingLine> TextWatermarkListing();
std::span<const ListingLine> ImageWatermarkListing();

}  // namespace rondix
