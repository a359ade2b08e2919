/*
 * Builds the rondix(1) manual page as one roff string. It is made of a fixed head with the version
 * filled in, the options of the option table grouped into sections, and a fixed tail with the list
 * of filename-mask tokens filled in. A section takes the options whose setting group matches its
 * own. Output options are split between written formats and the rest, and groups without a section
 * go to a final one, so each option lands in exactly one section. All table text passes through
 * RoffText, so backslashes, option hyphens and leading dots survive roff.
 */
#include "cli/man_page.h"

#include <vector>

#include "cli/option_docs.h"
#include "cli/option_table.h"
#include "core/formats.h"
#include "core/product.h"
#include "core/text.h"
#include "run/filename_mask.h"

namespace rondix {
namespace {

// A section whose group matches no option prints nothing: writeSection drops it, heading and intro
// included, when its body is empty.
struct Section {
  std::string_view group;  // settings group of the options; "" for the run options
  std::string_view title;
  std::string_view intro;  // roff, may be empty
};

// The option sections in page order. Options of a group not listed here land in a last
// "OTHER OPTIONS" section, so a new group is never left out.
constexpr Section kSections[] = {
    {"", "Run options", ""},
    {"Output", "Output options", ""},
    {"Transform", "Transform options",
     "Applied in this order: rotation, resize, flips. Each one is switched on by its first "
     "option (--rotation, --width or --height, --flip-horizontal or --flip-vertical)."},
    {"Adjustment", "Colour options",
     "--brightness, --contrast, --gamma and --invert are applied together, then greyscale, "
     "threshold and dithering."},
    {"Frame", "Frame options", "Any of the four widths adds a solid frame around the picture."},
    {"Watermark", "Watermark options",
     "A text (--wm-text) or a picture (--wm-image) is stamped on every picture; whichever of "
     "the two options comes last is used."},
    {"Advanced", "File name and date options", ""},
    {"Input", "Input options",
     "They tell how pictures of other formats are loaded. rondix reads TGA files only, so they "
     "are accepted and shown by --debug but change nothing."},
};

// Intro of the section that takes the Output options WrittenFormatOption rejects.
constexpr std::string_view kOtherFormatsIntro =
    "rondix writes PNG files only. These options are accepted and kept, so that profiles "
    "written with them load, but they change nothing.";

// Pairs a mask token's value with its description. Entries are looked up by value for each entry
// of kMaskTokens, so tokens sharing a value share a text.
struct TokenText {
  MaskValue value;
  std::string_view text;
};

// The order here does not matter; the page lists the tokens in the order of kMaskTokens.
constexpr TokenText kTokenTexts[] = {
    {MaskValue::FileName, "the input file's name without its extension"},
    {MaskValue::FileNameUpper, "the same in upper case"},
    {MaskValue::FileNameLower, "the same in lower case"},
    {MaskValue::FileNameTitle, "the same with only its first letter in upper case"},
    {MaskValue::Ext, "the output extension, png"},
    {MaskValue::ExtUpper, "PNG"},
    {MaskValue::ExtTitle, "Png"},
    {MaskValue::Year, "the year, four digits"},
    {MaskValue::Month, "the month, 01 to 12"},
    {MaskValue::Day, "the day of the month, 01 to 31"},
    {MaskValue::Hour, "the hour, 00 to 23"},
    {MaskValue::Minute, "the minute, 00 to 59"},
    {MaskValue::Second, "the second, 00 to 59"},
    {MaskValue::Bpp, "the bits per pixel of the written file"},
    {MaskValue::Width, "the width of the written picture"},
    {MaskValue::Height, "the height of the written picture"},
    {MaskValue::Random, "a random number, five digits"},
    {MaskValue::Counter, "the number of the file in the run, five digits: 00001, 00002, ..."},
};

// Ragged right and no hyphenation: option names must come out whole, and long lists of
// keywords cannot be spread over a justified line.
constexpr std::string_view kHead = R"(.TH RONDIX 1 "" "rondix @VERSION@" "User Commands"
.nh
.ad l
.SH NAME
rondix \- convert Truevision Targa (TGA) pictures to PNG
.SH SYNOPSIS
.B rondix
.B \-i
.I FILE
.RI [ FILE ...]
.RI [ OPTION ...]
.br
.B rondix
.RI [ FILE ...]
.br
.B rondix
.BR \-h " | " \-v " | " \-U
.br
.B rondix \-T
.I FOLDER
.SH DESCRIPTION
.B rondix
(Pelloran TGA to PNG @VERSION@) converts Truevision Targa pictures
.RI ( .tga ,
.IR .targa )
to PNG files.
Between reading and writing, a picture can be rotated, resized, flipped,
colour-corrected, turned grey, thresholded or dithered, framed, and stamped with a
text or a picture.
.PP
It has two uses.
With an input option
.RB ( \-i )
it is a console program: it converts the files it is given and ends, without a
window and without reading its settings file.
Otherwise it opens its desktop window, which offers every option on its Preferences
pages and keeps them in its settings file.
.PP
rondix never destroys an older file and never leaves a partial one: each output is
written to a temporary file in the output folder and only then put in place of an
older file of the same name, so a failed or interrupted run leaves the older file as
it was.
A temporary file left by a killed run is removed by the next run that writes into
that folder.
An output name that is a symbolic link is followed: the link stays and its target
receives the picture.
.PP
Conversions and commands take no lock: any number may run at once.
Only one desktop window of a version is open at a time: a second start that would
open the desktop hands its files to the open window, or ends with status 3 when it
cannot.
.SH COMMANDS
These are recognised only as the first parameter.
.TP
.BR \-h ", " \-? ", " \-\-help
Print a short help and end.
.TP
.BR \-v ", " \-\-version
Print the version
.RI ( @VERSION@ )
and end.
.TP
.BI \-T " FOLDER"
Write pictures of the main window with sample data
.RI ( rondix1.jpg
and the half-size
.IR rondix1x.jpg )
into the existing
.IR FOLDER .
Needs no display.
.TP
.B \-U
Show the uninstall prompt.
.SH OPTIONS
Option names are not case-sensitive.
A long option takes its value after
.BR = ,
as in
.BR \-\-png\-compression=zlib9 ;
a short option takes the next parameter.
A value with blanks is quoted for the shell.
A flag cannot be turned off again, except that
.B \-\-no\-subfolders
clears "Keep Subfolders".
Options apply from left to right, so a later one wins.
)";

// "@TOKENS@" must stand alone on its line. ManPage replaces it together with its newline by the
// token entries, each of which ends in a newline of its own.
constexpr std::string_view kTail = R"(.SH FILE NAME MASK
The output name comes from
.B \-\-filename\-mask
(default
.BR %filename%.%ext% ).
The mask carries the whole name, extension included.
Tokens are written in any case:
@TOKENS@
.PP
Literal text of the mask comes out in lower case
.RB ( IMG_%n%.%ext%
gives
.IR img_00001.png ),
token values keep their own case.
The watermark text
.RB ( \-\-wm\-text )
takes the same tokens, keeps the case of its own words, and breaks lines at
.BR %eol% .
.SH PROFILES
A profile is a text file in the format of the settings file whose
.B [CLI]
group holds long option names as keys:
.PP
.RS
.nf
[CLI]
\-\-flip\-vertical = 1
\-\-png\-compression = zlib9
\-\-wm\-text = Holiday %yyyy%
.fi
.RE
.PP
.BI \-\-profile= FILE
applies its keys at the point where it stands, so options before it can be changed
by it and options after it win.
A flag key turns its flag on whatever its value.
The run options
.RB ( \-i ", " \-o ", " \-c ", " \-d ", " \-q ", " \-p ", " \-\-profile )
are not read from profiles, and the frame opacity key is
.BR \-\-wm\-solid\-opacity .
.SH MANY FILES
With an input option, every parameter that does not begin with
.B \-
and names an existing file or folder is an input too, so
.B rondix \-i *.tga \-o out
converts them all.
A folder stands for every TGA file below it; with "Keep Subfolders" (the default;
.B \-\-no\-subfolders
turns it off) each output goes into the same subfolder below the output folder as its
input was below the folder named, and missing subfolders are created.
Files are converted by several workers at once
.RB ( \-\-jobs );
the names, pictures and
.B %n%
numbers are the same whatever their number.
A file that fails does not stop the others; its reason is printed on standard error.
.SH EXIT STATUS
.TP
.B 0
The work succeeded: help, version, or every file written.
.TP
.B 1
A check failed or a file was not converted.
.TP
.B 2
An option error.
.TP
.B 3
A start that would open the desktop found another window of the same version that
could not take its files.
.TP
.B 128+N
The run was ended by signal N (2 for Ctrl+C); files already written stay, the one
being written is dropped.
The desktop window ends the same way, after saving its settings.
.SH ENVIRONMENT
.TP
.B XDG_CONFIG_HOME
The settings file of the desktop program is
.IR $XDG_CONFIG_HOME/Pelloran/rondix/config.ini ,
or
.I ~/.config/Pelloran/rondix/config.ini
when it is unset.
.TP
.B XDG_RUNTIME_DIR
Folder of the lock that keeps to one desktop window
.RI ( /tmp/rondix-UID/ ,
private to the user, when unset).
.TP
.B RONDIX_MAX_PIXELS
Largest picture, in pixels, that is held whole in memory (default 268435456).
A picture that goes to PNG with no rotation, resizing, flip, dithering, frame or watermark
is converted row by row, whatever its size.
.TP
.B RONDIX_STREAM
With 0, every picture is held whole, as before row-by-row conversion (for comparisons).
.SH FILES
Paths for a program installed as
.IR /usr/bin/rondix ;
rondix finds its files relative to its own folder, so any other prefix works alike.
.TP
.I ~/.config/Pelloran/rondix/config.ini
Settings of the desktop program (see ENVIRONMENT).
The console use neither reads nor writes it.
.TP
.I /usr/share/rondix/gfx/
Themes of the desktop program, one ZIP archive each.
A
.I gfx/
folder beside the program is looked at first.
.TP
.I /usr/share/doc/rondix/manual.html
The manual, opened by Help > User Manual (F1) in the desktop program.
.SH EXAMPLES
.TP
.B rondix \-i photo.tga
Write
.I photo.png
beside
.IR photo.tga .
.TP
.B rondix \-i /tmp/example.tga \-o /tmp/converted \-\-png\-compression=zlib9
Write the smallest PNG into an existing folder.
.TP
.B rondix \-i textures \-o png \-\-jobs=4
Convert every TGA file below the folder
.IR textures ,
four at a time, into the same subfolders below
.IR png .
.TP
.B rondix \-i shot.tga \-\-width=50 \-\-height=50 \-\-width\-unit=percent \-\-height\-unit=percent
Write the picture at half its size.
.TP
.B rondix \-i a.tga \-\-filename\-mask=%filename%_%yyyy%%mm%%dd%.%ext% \(dq\-\-wm\-text=Taken %dd%.%mm%.%yyyy%\(dq
Add the date to the name and stamp it on the picture.
.TP
.B rondix \-i a.tga \-\-profile=web.ini \-q
Apply the options of a profile, quietly.
.SH SEE ALSO
The manual,
.IR /usr/share/doc/rondix/manual.html ,
explains both uses with examples.
)";

// Leading quotes and opening parentheses are skipped, so "(-i)" and "\"-50\"" count as options.
// Any word starting with '-' counts, negative numbers included.
bool OptionLike(std::string_view word) {
  while (!word.empty() && (word.front() == '"' || word.front() == '(')) word.remove_prefix(1);
  return word.starts_with('-');
}

// Every occurrence is replaced, and each search starts again from the beginning, so value must not
// contain placeholder.
std::string Fill(std::string_view text, std::string_view placeholder, std::string_view value) {
  std::string out(text);
  for (size_t at; (at = out.find(placeholder)) != std::string::npos;)
    out.replace(at, placeholder.size(), value);
  return out;
}

// ".TP" heading of one option: "-i FILE, --input=FILE".
std::string OptionHeading(const OptionDoc& doc) {
  // Splits a value such as "zlib1|zlib9" on '|' into two words; a value without bars gives one
  // word.
  std::string value;
  if (!doc.value.empty()) {
    std::string_view rest = doc.value;
    std::vector<std::string_view> words;
    for (size_t bar; (bar = rest.find('|')) != std::string_view::npos; rest.remove_prefix(bar + 1))
      words.push_back(rest.substr(0, bar));
    words.push_back(rest);
    // Keywords are written as they are (bold); names of values in italics.
    for (size_t i = 0; i < words.size(); ++i) {
      if (i > 0) value += "|\\:";  // a place to break a long list of words
      // Keywords are shown in bold and value names in italics; either way, the font returns to
      // roman after each word.
      value += (doc.keywords ? "\\fB" : "\\fI") + RoffText(words[i]) + "\\fR";
    }
  }
  // A short form comes first, with the value after a blank, and the long form then takes the value
  // after '='. For short form "-i" and value FILE, this gives "\fB\-i\fR \fIFILE\fR,
  // \fB\-\-input\fR=\fIFILE\fR".
  std::string heading;
  if (!doc.shortForm.empty()) {
    heading += "\\fB" + RoffText(doc.shortForm) + "\\fR";
    if (!value.empty()) heading += " " + value;
    heading += ", ";
  }
  heading += "\\fB" + RoffText(doc.longForm) + "\\fR";
  if (!value.empty()) heading += "=" + value;
  return heading;
}

// Writes one .TP entry: the heading line, then the description line. An option with neither help
// nor a depth sentence gets an empty description line.
void WriteOption(std::string& page, const OptionDef& def) {
  const OptionDoc doc = DescribeOption(def);
  page += ".TP\n" + OptionHeading(doc) + "\n" + RoffText(doc.text) + "\n";
}

// An output option of a format rondix writes ("--PNG-COMPRESSION"), as opposed to the
// options of the other formats, which are kept but change nothing.
bool WrittenFormatOption(const OptionDef& def) {
  // Only Output-group options qualify. The prefix is built in upper case and starts_with is
  // case-sensitive, so names must be stored as "--PNG-COMPRESSION" for a match.
  if (def.setting.group() != "Output") return false;
  for (std::string_view format : OutputFormatList()) {
    if (def.name.starts_with("--" + AsciiUpper(format) + "-")) return true;
  }
  return false;
}

// The Output group's section takes only the options of written formats; its other options are
// collected by the other-formats section.
bool InSection(const OptionDef& def, std::string_view group) {
  return def.setting.group() == group && (group != "Output" || WrittenFormatOption(def));
}

// True for every group with its own section, Output included, so the last section takes only
// groups that are absent from kSections.
bool Known(std::string_view group) {
  for (const Section& section : kSections) {
    if (section.group == group) return true;
  }
  return false;
}

}  // namespace

// wordStart tracks the start of the current blank-separated word, and each hyphen is judged by
// that whole word. Every hyphen of "--wm-text=a-b" becomes \-, while "colour-corrected" keeps its
// plain hyphen.
std::string RoffText(std::string_view text) {
  std::string out;
  size_t wordStart = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' || c == '\n') wordStart = i + 1;
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      // For the last word, end is npos, and passing npos as the count makes substr take the rest
      // of the text.
      const size_t end = text.find_first_of(" \n", wordStart);
      const std::string_view word =
          text.substr(wordStart, end == std::string_view::npos ? end : end - wordStart);
      out += OptionLike(word) ? "\\-" : "-";
    } else {
      // Only a dot or quote at the start of the output, or right after a newline, is escaped,
      // since roff would read it as a request there. "a.b 'c'" is left alone.
      if ((c == '.' || c == '\'') && (out.empty() || out.back() == '\n')) out += "\\&";
      out += c;
    }
  }
  return out;
}

// Sections are appended in kSections order, followed by the other output formats, then the groups
// without a section, then the tail.
std::string ManPage() {
  const std::string version = VersionText(kVersionNumber);
  std::string page = Fill(kHead, "@VERSION@", version);
  // The table is read once and scanned once per section, so an option's place in a section follows
  // table order.
  const auto options = OptionTable();

  auto writeSection = [&](std::string_view title, std::string_view intro, auto belongs) {
    std::string body;
    for (const OptionDef& def : options) {
      if (belongs(def)) WriteOption(body, def);
    }
    // A section that matches no option is left out entirely.
    if (body.empty()) return;
    page += ".SS " + std::string(title) + "\n";
    if (!intro.empty()) page += RoffText(intro) + "\n";
    page += body;
  };
  for (const Section& section : kSections) {
    writeSection(section.title, section.intro,
                 [&](const OptionDef& def) { return InSection(def, section.group); });
  }
  writeSection("Options of other output formats", kOtherFormatsIntro, [](const OptionDef& def) {
    return def.setting.group() == "Output" && !WrittenFormatOption(def);
  });
  writeSection("Other options", "",
               [](const OptionDef& def) { return !Known(def.setting.group()); });

  // For each token, the last matching text in kTokenTexts wins; a token with no text gets an empty
  // description line.
  std::string tokens;
  for (const MaskToken& token : kMaskTokens) {
    std::string_view text;
    for (const TokenText& t : kTokenTexts) {
      if (t.value == token.value) text = t.text;
    }
    tokens += ".TP\n.B " + RoffText(token.token) + "\n" + RoffText(text) + "\n";
  }
  // The list ends with the paragraph after it.
  page += Fill(Fill(kTail, "@VERSION@", version), "@TOKENS@\n", tokens);
  return page;
}

}  // namespace rondix
