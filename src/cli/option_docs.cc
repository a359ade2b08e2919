#include "cli/option_docs.h"

#include <cmath>
#include <cstdio>

#include "core/formats.h"
#include "core/keywords.h"
#include "core/settings_table.h"
#include "core/text.h"

namespace rondix {
namespace {

struct Sentence {
  std::string_view name;   // as in the option table
  std::string_view value;  // name of the value; empty: from the kind
  std::string_view words;  // keyword options: the words that mean something, "|" between
  std::string_view text;
};

constexpr std::string_view kBppSuffix = "-BPP";

// One entry per option, in the option table's order. "--JOBS" is a run option like -q.
constexpr Sentence kSentences[] = {
    {"--INPUT", "FILE", "",
     "Convert FILE, a .tga or .targa picture. Further files and folders named after it (any "
     "parameter that does not begin with \"-\") are converted too, and -i may be given again. A "
     "folder stands for every TGA file below it, subfolders included."},
    {"--OUTPUT", "FOLDER", "",
     "Write the PNG files into FOLDER, which must exist. A relative folder is taken from the "
     "working folder; one that begins with \"..\" is refused. Without -o each PNG is written "
     "beside its input."},
    {"--CONVERSION", "EXT", "", "The output format, by its extension. rondix writes png only."},
    {"--PROFILE", "FILE", "",
     "Apply the options in the [CLI] group of the profile FILE at this point of the command "
     "line (see PROFILES)."},
    {"--DEBUG", "", "", "Print every setting in use, then a few lines for each file."},
    {"--QUIET", "", "", "Print no status lines. Error lines are still printed."},
    {"--PAUSE", "", "", "Wait for a key (or the end of standard input) before ending."},
    {"--JOBS", "N", "",
     "Convert up to N files at the same time. The default is the number of online processors; "
     "1 converts one file after the other. Names, pictures and %n% numbers are the same "
     "whatever N is."},
    {"--FOLLOW-LINKS", "", "",
     "Enter links to folders met inside a folder input, as find -L does. Without it they are "
     "skipped with a line on standard error; a folder named as an input is always entered, and "
     "links to files are always inputs."},
    {"--FILES-FROM", "FILE", "",
     "Also convert every file or folder named in FILE, one per line (- reads standard input), "
     "as if each followed -i. A name is its bytes, UTF-8 or not. FILE may be a pipe or a "
     "character device too (/dev/stdin, <(find ...)); it is read to its end, up to 64 MiB. A "
     "line that names nothing, or an empty line, stops the run before anything is converted, "
     "with its line number on standard error."},
    {"--NULL", "", "",
     "The names of --files-from end with a zero byte instead of a line end, as find -print0 "
     "writes them."},
    {"--UPDATE", "", "",
     "Leave every file whose output exists and is not older than it (to the nanosecond), as "
     "make does; the last line says how many were up to date. An interrupted run run again with "
     "--update finishes the rest. Not with %n% or %rnd% in the file name mask."},
    {"--REPORT", "FILE", "",
     "Write a record of the run to FILE as JSON Lines: one object per file in input order "
     "(input, output, status converted, failed, up-to-date, skipped or, with --dry-run, "
     "would-convert, reason, input and output bytes, width, height, bits per pixel in and out, "
     "milliseconds), then one with the totals. A path that is not UTF-8 also gets input_hex "
     "or output_hex, its exact bytes in hexadecimal. With - the records go to standard output and "
     "the usual lines to standard error. The file appears whole when the run ends; a run "
     "stopped by a signal ends it too, its files not converted yet skipped."},
    {"--DRY-RUN", "", "",
     "Do all a run does but write: every file is read, put through the steps and named as the "
     "run would name it, with the same failures and, with --update, the same files up to date; "
     "nothing is written or made (no picture, folder or temporary file). Each file that would "
     "be written gets the line [DRY RUN] Would Save As: PATH (with -d in place of [OK] Saving "
     "As:), the last lines are Dry run complete: nothing was written and Files to convert: K of "
     "N, and --report gives such files the status would-convert. %n% counts as the run would; "
     "%rnd% is drawn anew by every run, so its numbers show the form of the names only."},
    {"--SHARD", "I/N", "",
     "Convert only the files whose place in the run (in the order of their full paths, counted "
     "from 0) is I modulo N, so that N runs, on one machine or many, share the work without "
     "overlap. %n% numbers the files of this share."},

    {"--DDS-LOAD-AS", "", "", "Channel order of DDS input."},
    {"--GIF-FRAME-LOADING", "", "", "Frames read from animated GIF input."},
    {"--ICO-FRAME-LOADING", "", "", "Pictures read from ICO input."},
    {"--PSD-COLOR-MODE", "", "", "Colour mode of PSD input."},
    {"--RAW-LOAD-AS", "", "", "Depth camera RAW input is loaded with."},
    {"--RAW-HEADER-SIZE", "BYTES", "", "Header size of RAW input."},
    {"--RAW-WIDTH", "PIXELS", "", "Width of RAW input."},
    {"--RAW-HEIGHT", "PIXELS", "", "Height of RAW input."},
    {"--RAW-TONE-MAPPING", "", "", "Tone mapping of RAW input."},
    {"--TIFF-FRAME-LOADING", "", "", "Pages read from TIFF input."},

    {"--BMP-COMPRESSION", "", "NONE|RLE", "Compression of BMP output."},
    {"--BMP-COLOR-TABLE", "", "", "Colour table of BMP output."},
    {"--EXR-COMPRESSION", "", "NONE|ZIP|PIZ|PXR24|B44", "Compression of OpenEXR output."},
    {"--JPG-QUALITY", "1..100", "", "Quality of JPEG output."},
    {"--JPG-CHROMA", "", "", "Chroma subsampling of JPEG output."},
    {"--JPG-SAVE-AS", "", "", "Encoding of JPEG output."},
    {"--PNG-COMPRESSION", "", "NONE|ZLIB1|ZLIB6|ZLIB9",
     "Compression of the PNG files: NONE stores the pixels as they are, ZLIB1 is the fastest "
     "and ZLIB9 the smallest. The pixels are the same at every level."},
    {"--PNG-INTERLACED", "", "", "Write interlaced (Adam7) PNG files."},
    {"--TGA-COMPRESSION", "", "NONE|RLE", "Compression of TGA output."},
    {"--TIFF-COMPRESSION", "",
     "NONE|CCITTFAX3|CCITTFAX4|PACKBITS|DEFLATE|ADOBEDEFLATE|LZW|JPEG|LOGLUV",
     "Compression of TIFF output."},
    {"--TIFF-COLOR-MODE", "", "RGB|CMYK", "Colour mode of TIFF output."},
    {"--WEBP-QUALITY", "1..100", "", "Quality of WebP output; 100 is lossless."},

    {"--ROTATION-TYPE", "", "",
     "SIMPLE grows the picture so that all of it stays visible, with --rotation-back-color in "
     "the corners; ADVANCED keeps the size and cuts the corners off."},
    {"--ROTATION", "DEGREES", "",
     "Turn the picture by 1 to 359 degrees; other angles leave it as it is."},
    {"--ROTATION-BACK-COLOR", "RRGGBB", "", "Colour of the corners a rotation uncovers."},
    {"--WIDTH", "N", "",
     "Resize the picture to this width (see --width-unit). A resize needs both --width and "
     "--height."},
    {"--WIDTH-UNIT", "", "", "Unit of --width."},
    {"--HEIGHT", "N", "", "Resize the picture to this height (see --height-unit)."},
    {"--HEIGHT-UNIT", "", "", "Unit of --height."},
    {"--KEEP-ASPECT-RATIO", "", "",
     "Keep the proportions when resizing: the longer side gets its target and the other side "
     "follows."},
    {"--RESIZE-TYPE", "", "",
     "ALLIMAGES resizes every picture; LARGEIMAGES leaves pictures alone that are smaller than "
     "the target both ways."},
    {"--RESIZE-ALGORITHM", "", "", "Filter used when resizing."},
    {"--FLIP-HORIZONTAL", "", "", "Mirror the picture left to right."},
    {"--FLIP-VERTICAL", "", "", "Mirror the picture top to bottom."},
    {"--BRIGHTNESS", "-100..100", "", "Make the picture lighter or darker."},
    {"--CONTRAST", "-100..100", "", "Raise or lower the contrast."},
    {"--GAMMA", "0.01..9.99", "", "Gamma correction; 1 changes nothing."},
    {"--INVERT", "", "", "Make a negative of the picture."},
    {"--GREYSCALE", "", "", "Turn the picture grey."},
    {"--THRESHOLD", "0..255", "", "Turn the picture black and white at this level."},
    {"--DITHER", "", "", "Dither the picture to black and white with this method."},

    {"--FR-SOLID-LEFT", "PIXELS", "", "Add a solid frame; this is the width of its left side."},
    {"--FR-SOLID-RIGHT", "PIXELS", "", "Width of the frame's right side."},
    {"--FR-SOLID-TOP", "PIXELS", "", "Height of the frame's top side."},
    {"--FR-SOLID-BOTTOM", "PIXELS", "", "Height of the frame's bottom side."},
    {"--FR-SOLID-LEFT-COLOR", "RRGGBB", "", "Colour of the frame's left side."},
    {"--FR-SOLID-RIGHT-COLOR", "RRGGBB", "", "Colour of the frame's right side."},
    {"--FR-SOLID-TOP-COLOR", "RRGGBB", "", "Colour of the frame's top side."},
    {"--FR-SOLID-BOTTOM-COLOR", "RRGGBB", "", "Colour of the frame's bottom side."},
    {"--FR-SOLID-OPACITY", "0..255", "",
     "Opacity of the frame; 255 is opaque. In a profile the key is --wm-solid-opacity."},

    {"--WM-TEXT", "TEXT", "",
     "Stamp TEXT on the picture. It may hold the tokens of FILE NAME MASK; %eol% starts a new "
     "line."},
    {"--WM-FONT", "FAMILY", "",
     "Font family of the text. Arial, Tahoma and Verdana are drawn with Liberation Sans and "
     "DejaVu Sans when they are not installed; another family must be installed."},
    {"--WM-FONT-SIZE", "POINTS", "", "Size of the text."},
    {"--WM-FONT-LEADING", "PIXELS", "", "Extra space between lines of text."},
    {"--WM-FONT-COLOR", "RRGGBB", "", "Colour of the text."},
    {"--WM-FONT-STYLE", "", "", "Style of the text."},
    {"--WM-FONT-EFFECT", "", "", "Line drawn through or under the text."},
    {"--WM-TEXT-ANTIALIASING", "", "", "Draw the text with smooth edges."},
    {"--WM-TEXT-ALIGNMENT", "", "", "Alignment of the lines of text."},
    {"--WM-TEXT-PADDING", "PIXELS", "", "Space between the text and the edge of its box."},
    {"--WM-TEXT-OPACITY", "0..255", "", "Opacity of the text; 255 is opaque."},
    {"--WM-BACK-COLOR", "RRGGBB", "", "Colour of the box behind the text."},
    {"--WM-BACK-OPACITY", "0..255", "", "Opacity of the box behind the text."},
    {"--WM-TEXT-BOUNDARY", "", "",
     "Place the text within the whole picture (IMAGE) or within the frame (FRAME)."},
    {"--WM-TEXT-POSITION", "", "", "Where the text goes."},
    {"--WM-TEXT-X-OFFSET", "PIXELS", "", "Distance of the text from the nearer side edge."},
    {"--WM-TEXT-Y-OFFSET", "PIXELS", "",
     "Distance of the text from the nearer top or bottom edge."},
    {"--WM-TEXT-ROTATION", "DEGREES", "", "Turn the text by 1 to 359 degrees."},
    {"--WM-TEXT-SIZE", "", "", "The text keeps its natural size."},
    {"--WM-IMAGE", "FILE", "", "Stamp the picture FILE (PNG, BMP or JPEG) on the picture."},
    {"--WM-IMAGE-GREYSCALE", "", "", "Turn the stamped picture grey."},
    {"--WM-IMAGE-OPACITY", "0..255", "", "Opacity of the stamped picture; 255 is opaque."},
    {"--WM-IMAGE-BOUNDARY", "", "",
     "Place the stamped picture within the whole picture (IMAGE) or within the frame (FRAME)."},
    {"--WM-IMAGE-POSITION", "", "", "Where the stamped picture goes."},
    {"--WM-IMAGE-X-OFFSET", "PIXELS", "",
     "Distance of the stamped picture from the nearer side edge."},
    {"--WM-IMAGE-Y-OFFSET", "PIXELS", "",
     "Distance of the stamped picture from the nearer top or bottom edge."},
    {"--WM-IMAGE-ROTATION", "DEGREES", "", "Turn the stamped picture by 1 to 359 degrees."},
    {"--WM-IMAGE-SIZE", "", "", "The stamped picture keeps its natural size."},

    {"--FILENAME-MASK", "MASK", "",
     "Name of each output file, extension included (see FILE NAME MASK). Literal text comes "
     "out in lower case; a folder in the mask must exist."},
    {"--FILE-TIMESTAMP", "", "",
     "Date of the written files: the time of writing (CURRENT), the input file's date "
     "(ORIGINAL) or --file-timestamp-custom (CUSTOM)."},
    {"--FILE-TIMESTAMP-CUSTOM", "SECONDS", "",
     "The date for --file-timestamp=custom, in seconds since 1970-01-01 00:00 local time."},
    {"--NO-SUBFOLDERS", "", "",
     "Write every output file straight into the output folder, instead of into the subfolder "
     "its input had below a folder named as input."},
};

const Sentence* FindSentence(std::string_view name) {
  for (const Sentence& s : kSentences) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

// "--PNG-BPP" -> "png" when the option sets a format's depth key.
std::string DepthFormat(const OptionDef& def) {
  if (def.kind != ValueKind::Integer || !def.name.ends_with(kBppSuffix)) return {};
  return AsciiLower(def.name.substr(2, def.name.size() - 2 - kBppSuffix.size()));
}

std::string DepthSentence(const std::string& format) {
  const OutputFormat* record = FindOutputFormat(format);
  std::string text = "Bits per pixel of " + format + " output: 0 (automatic, the default)";
  if (record == nullptr) return text + " only.";
  const bool several = record->bitDepths.find(',') != std::string_view::npos;
  return text + (several ? " or one of " : " or ") + ReplaceAll(record->bitDepths, ",", ", ") + ".";
}

std::string Number(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

// The command-line default of the option's setting, as the user would write it; empty when
// stating one would mislead (a flag, an option that also switches its step on, "now").
std::string DefaultText(const OptionDef& def, const std::vector<std::string_view>& words) {
  if (def.target != OptionTarget::Setting || def.kind == ValueKind::Flag ||
      !def.also.setting.empty())
    return {};
  const int index = def.setting.index();
  if (index < 0) return {};
  const SettingDef& setting = SettingDefs()[static_cast<size_t>(index)];
  if (setting.rule != DefaultRule::Constant) return {};
  switch (def.kind) {
    case ValueKind::Keyword:
      for (std::string_view word : words) {
        if (ParseKeyword(*def.vocabulary, word) == static_cast<int32_t>(setting.number))
          return std::string(word);
      }
      return {};
    case ValueKind::Integer:
    case ValueKind::Decimal: return Number(setting.number);
    case ValueKind::Text: return std::string(setting.text);
    case ValueKind::Flag: break;
  }
  return {};
}

std::string_view KindValue(ValueKind kind) {
  switch (kind) {
    case ValueKind::Integer: return "N";
    case ValueKind::Decimal: return "X";
    case ValueKind::Text: return "TEXT";
    case ValueKind::Flag:
    case ValueKind::Keyword: break;
  }
  return {};
}

}  // namespace

std::vector<std::string_view> OptionWords(const OptionDef& def) {
  std::vector<std::string_view> words;
  if (def.kind != ValueKind::Keyword) return words;
  const Sentence* sentence = FindSentence(def.name);
  if (sentence != nullptr && !sentence->words.empty()) {
    std::string_view rest = sentence->words;
    for (size_t bar; (bar = rest.find('|')) != std::string_view::npos; rest.remove_prefix(bar + 1))
      words.push_back(rest.substr(0, bar));
    words.push_back(rest);
    return words;
  }
  if (const KeywordVocabulary* vocabulary =
          def.vocabulary ? FindVocabulary(*def.vocabulary) : nullptr) {
    for (const Keyword& keyword : vocabulary->keywords) words.push_back(keyword.name);
  }
  return words;
}

OptionDoc DescribeOption(const OptionDef& def) {
  OptionDoc doc;
  doc.longForm = AsciiLower(def.name);
  doc.shortForm = AsciiLower(def.shortName);
  const Sentence* sentence = FindSentence(def.name);
  const std::vector<std::string_view> words = OptionWords(def);

  if (def.kind == ValueKind::Keyword) {
    doc.keywords = true;
    for (std::string_view word : words)
      doc.value += (doc.value.empty() ? "" : "|") + std::string(word);
  } else if (sentence != nullptr && !sentence->value.empty()) {
    doc.value = sentence->value;
  } else {
    doc.value = KindValue(def.kind);
  }

  if (const std::string format = DepthFormat(def); !format.empty() && sentence == nullptr) {
    doc.text = DepthSentence(format);
    return doc;
  }
  if (sentence == nullptr) return doc;
  doc.text = sentence->text;
  if (const std::string fallback = DefaultText(def, words); !fallback.empty())
    doc.text += " Default: " + fallback + ".";
  return doc;
}

}  // namespace rondix
