/*
 * Builds the debug listing's tables at compile time from the option table and formats each listed
 * value at run time. kGroup collects the rows of one listing group in table order, and LinesOf
 * cuts each output format's or input family's slice out of the Format group. A format whose rows
 * are not adjacent in the table, or a Format row that no format or family picks up, stops the
 * build. The lookups return spans into these static arrays, so the spans stay valid for the whole
 * run.
 */
#include "cli/debug_listing.h"

#include <array>
#include <cstdio>

#include "core/keywords.h"

namespace rondix {

// Not constexpr on purpose: a format's lines apart in the option table stop the build.
void FormatLinesNotTogether();

namespace {

using V = ListingValue;
using option_rows::kOptions;

// Counts the table's rows in one group. It gives kGroup its array size and the static_assert its
// expected total of Format rows.
consteval size_t CountListed(ListingGroup group) {
  size_t count = 0;
  for (const OptionDef& def : kOptions) count += def.listed == group ? 1 : 0;
  return count;
}

// The lines of a group, in the order of the option table.
template <ListingGroup group>
constexpr auto kGroup = [] {
  // CountListed fixes the size from the same test that fills the array, so `next` ends exactly at
  // the array's end.
  std::array<ListingLine, CountListed(group)> lines{};
  size_t next = 0;
  for (const OptionDef& def : kOptions) {
    if (def.listed == group) lines[next++] = ListingLineOf(def);
  }
  return lines;
}();

// Only ASCII lowercase letters change; digits pass through, so "j2k" matches a key starting "J2K
// ".
constexpr char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// "PNG Compression" belongs to "png": the key starts with the name in capitals and a blank.
constexpr bool OfFormat(const ListingLine& line, std::string_view group,
                        std::string_view extension) {
  // For "png" and "PNG Compression": the key is longer than three characters, "PNG" matches, and
  // key[3] is a blank, so the line belongs to png. A key of just "PNG" fails the size check.
  const std::string_view key = line.setting.key();
  // The setting group is compared too, so an Input row sharing a prefix is not taken for an Output
  // format.
  if (line.setting.group() != group || key.size() <= extension.size()) return false;
  for (size_t i = 0; i < extension.size(); ++i) {
    if (key[i] != Upper(extension[i])) return false;
  }
  return key[extension.size()] == ' ';
}

// A format's lines: the run of rows of its format among the Format group's lines.
consteval std::span<const ListingLine> LinesOf(std::string_view group, std::string_view extension) {
  const auto& all = kGroup<ListingGroup::Format>;
  size_t first = 0;
  while (first < all.size() && !OfFormat(all[first], group, extension)) ++first;
  size_t end = first;
  while (end < all.size() && OfFormat(all[end], group, extension)) ++end;
  // A matching row after the run means the format's rows are split. Calling the non-constexpr
  // function during constant evaluation then fails the build.
  for (size_t i = end; i < all.size(); ++i) {
    if (OfFormat(all[i], group, extension)) FormatLinesNotTogether();
  }
  return std::span<const ListingLine>(all).subspan(first, end - first);
}

// An empty quality name means the format gets no quality check.
consteval FormatListing Format(std::string_view extension, SettingName quality = {},
                               std::string_view qualityError = {}) {
  return {extension, LinesOf("Output", extension), quality, qualityError};
}

constexpr FormatListing kFormats[] = {
    Format("bmp"),  Format("dds"),
    Format("exr"),  Format("gif"),
    Format("hdr"),  Format("ico"),
    Format("j2k"),  Format("jng"),
    Format("jp2"),  Format("jpg", setting::kJpgQuality, "Error: Invalid jpg-quality value"),
    Format("jxr"),  Format("pbm"),
    Format("pcx"),  Format("pfm"),
    Format("pgm"),  Format("png"),
    Format("ppm"),  Format("psd"),
    Format("tga"),  Format("tiff"),
    Format("wbmp"), Format("webp", setting::kWebpQuality, "Error: Invalid webp-quality value"),
    Format("xpm"),
};

struct FamilyListing {
  std::string_view family;
  std::span<const ListingLine> lines;
};
// Families take their lines from the Input settings group, where formats use Output.
consteval FamilyListing Family(std::string_view family) {
  return {family, LinesOf("Input", family)};
}
constexpr FamilyListing kFamilies[] = {Family("dds"), Family("gif"), Family("ico"),
                                       Family("psd"), Family("raw"), Family("tiff")};

}  // namespace

// The label comes first, then the value written according to `kind`. Keyword lines dereference
// `vocabulary`, so every Keyword line must carry one.
std::string FormatListingLine(const ListingLine& line, const SettingsStore& settings) {
  std::string text(line.label);
  switch (line.kind) {
    case V::Number: text += std::to_string(settings.Int(line.setting)); break;
    case V::Keyword: text += KeywordName(*line.vocabulary, settings.Int(line.setting)); break;
    case V::Text: text += settings.Text(line.setting); break;
    case V::Gamma: {
      // With a 64-byte buffer, snprintf truncates rather than overruns; 2.2 prints as "2.20".
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "%.2f",
                    static_cast<double>(settings.Float(line.setting)));
      text += buffer;
      break;
    }
    // The value, a blank, then the unit's name read from the second setting. For example, 50 with
    // unit 1 prints "50 PERCENT".
    case V::Size:
      text += std::to_string(settings.Int(line.setting));
      text += ' ';
      text += KeywordName(Vocabulary::SizeUnit, settings.Int(line.second));
      break;
    // The x and y settings are joined by "/", for example "-3/10".
    case V::Offsets:
      text += std::to_string(settings.Int(line.setting));
      text += '/';
      text += std::to_string(settings.Int(line.second));
      break;
  }
  return text;
}

// One row for each of the 23 formats that have a depth setting, no more.
static_assert(std::size(kFormats) == 23);

// Every row listed with its format is found under a format or a family.
consteval size_t FoundFormatLines() {
  size_t found = 0;
  for (const FormatListing& f : kFormats) found += f.lines.size();
  for (const FamilyListing& f : kFamilies) found += f.lines.size();
  return found;
}
// A Format row outside every format and family makes the sums differ and stops the build.
static_assert(FoundFormatLines() == CountListed(ListingGroup::Format));

// A linear, case-sensitive scan: "PNG" finds nothing.
const FormatListing* FindFormatListing(std::string_view extension) {
  for (const FormatListing& f : kFormats) {
    if (f.extension == extension) return &f;
  }
  return nullptr;
}

// A family without an entry, such as tga, gets an empty span.
std::span<const ListingLine> InputFamilyListing(std::string_view family) {
  for (const FamilyListing& f : kFamilies) {
    if (f.family == family) return f.lines;
  }
  return {};
}

std::span<const ListingLine> RotationListing() { return kGroup<ListingGroup::Rotation>; }
std::span<const ListingLine> ResizeDetailsListing() { return kGroup<ListingGroup::ResizeDetails>; }
std::span<const ListingLine> FlipListing() { return kGroup<ListingGroup::Flip>; }
std::span<const ListingLine> FrameDetailsListing() { return kGroup<ListingGroup::FrameDetails>; }
std::span<const ListingLine> TextWatermarkListing() { return kGroup<ListingGroup::TextWatermark>; }
std::span<const ListingLine> ImageWatermarkListing() {
  return kGroup<ListingGroup::ImageWatermark>;
}

}  // namespace rondix
