/*
 * Builds the help text from a fixed table of lines, filling each line's first placeholder with a
 * program name and its second with an input extension. It also derives the running program's name
 * from its path, without folder or extension. The table's column layout is kept by hand: every
 * option line starts its description in column 29, which the help test checks.
 */
#include "cli/help_text.h"

#include "platform/paths.h"
#include "storage/string_table.h"

namespace rondix {
namespace {

// Blank-looking lines hold one blank; descriptions start in column 29.
constexpr std::string_view kHelp[] = {
    " ",
    "Usage: %s1% -i <filename> [options]",
    " ",
    "  %s1% -i example.%s2%",
    "  %s1% -i /tmp/example.%s2%",
    "  %s1% -i /tmp/example.%s2% -o /tmp/converted",
    "  %s1% -i /tmp/example.%s2% -o /tmp/converted --png-compression=zlib9",
    " ",
    "Options:",
    " ",
    "  -h, -?, --help            Display this help and exit",
    "  -i FILE, --input=FILE     Set input file",
    "  -o PATH, --output=PATH    Set output folder",
    "  -c STR, --conversion=STR  Set output extension, STR = (jpg | bmp | ...)",
    " ",
    "Advanced options:",
    " ",
    "  --width=NUM               Set output image width",
    "  --height=NUM              Set output image height",
    "  --filename-mask=STR       Define output filename format",
    "  --flip-horizontal         Flip output image horizontally",
    "  --flip-vertical           Flip output image vertically",
    "  --brightness=NUM          Set output image brightness, NUM = -100..100",
    "  --contrast=NUM            Set output image contrast, NUM = -100..100",
    "  --gamma=NUM               Set output image gamma, NUM = 0.01..9.99",
    "  --invert                  Invert output image",
    "  --greyscale               Greyscale output image",
    "  --profile=FILE            Set configuration file with required settings",
    "    ...                     Refer documentation for all available options",
    " ",
    "Other options:",
    " ",
    "  -q, --quiet               Don't print status messages to stdout",
    "  -d, --debug               Print debug information to stdout",
    "  -p, --pause               Pause at exit",
    "  -v, --version             Display version information and exit",
};

}  // namespace

// One output line per table line, so the count always equals the table's 36. Each line goes
// through Substitute with the name and extension as its first two values and the last two empty.
std::vector<std::string> HelpLines(std::string_view programName, std::string_view inputExtension) {
  std::vector<std::string> lines;
  lines.reserve(std::size(kHelp));
  for (std::string_view line : kHelp) {
    lines.push_back(Substitute(line, programName, inputExtension, {}, {}));
  }
  return lines;
}

// Cuts the path after its last slash, then drops everything from the last dot, unless that dot is
// the first character. "/usr/bin/rondix.bin" gives "rondix", "a.b.c" gives "a.b", and ".hidden"
// stays whole.
std::string RunningProgramName() {
  std::string path = ProgramPath();
  std::string name = path.substr(path.rfind('/') + 1);  // npos + 1 == 0: no folder
  size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

}  // namespace rondix
