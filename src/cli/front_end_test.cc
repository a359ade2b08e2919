/*
 * Drives CommandLineFrontEnd through a console that records its calls, and checks what the front
 * end prints, what it hands back and what it leaves in the settings and project. Other tests here
 * cover the output-folder helpers, the help table, and DesktopStartInputs, which must agree with
 * the front end on which parameters open the desktop. Each front-end case builds a fresh Ran
 * through FrontEnd, so no case sees the settings, project or console of another. Console events
 * are compared as whole sequences, so the order of title, lines and wait is part of every check.
 */
#include "cli/front_end.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/console_run.h"
#include "cli/help_text.h"
#include "run/pipeline.h"

namespace rondix {
namespace {

// A console that records what the front end does with it.
struct Recorder {
  // One list holds all three kinds of console call, so a test can check their order: for example,
  // that the wait comes after the last printed line.
  std::vector<std::string> events;  // printed lines; "<title>" and "<wait>" for the others
  // The lambdas capture this. A copied or moved Recorder would still push into the original's
  // events, so the recorder must stay where it was built while io is in use.
  ConsoleIo io{[this](const std::string& line) { events.push_back(line); },
               [this](const std::string&) { events.push_back("<title>"); },
               [this] { events.push_back("<wait>"); }};
};

// Holds the settings and project by value, so they outlive the front-end call and a test can
// inspect what the call left in them.
struct Ran {
  FrontEndOutcome outcome;
  std::vector<std::string> events;
  SettingsStore settings;
  Project project;
};

// Runs the front end once with a fresh console. The events are copied out before the local
// Recorder dies, because ctx refers to its io. The program name passed here is the one the help
// lines show.
Ran FrontEnd(const std::vector<std::string>& params) {
  Ran run;
  Recorder console;
  FrontEndContext ctx{run.settings, run.project, console.io, "rondix"};
  run.outcome = CommandLineFrontEnd(params, ctx);
  run.events = console.events;
  return run;
}

TEST(FrontEndTest, FirstParameterCommands) {
  // A version command ends parsing at once, so the trailing "-i" never raises the missing-value
  // error. The spellings differ in case, and "--version=x" shows that a value after '=' is
  // ignored.
  for (const char* v : {"-v", "-V", "--Version", "--version=x"}) {
    Ran r = FrontEnd({v, "-i"});
    EXPECT_EQ(r.outcome.next, FrontEndNext::Exit) << v;
    EXPECT_EQ(r.outcome.exitStatus, 0) << v;
    EXPECT_EQ(r.events, (std::vector<std::string>{"<title>", "2.9"})) << v;
  }
  for (const char* h : {"-h", "-?", "--HELP"}) {
    Ran r = FrontEnd({h});
    ASSERT_EQ(r.events.size(), 37u) << h;  // title and 36 lines
    EXPECT_EQ(r.events[4], "  rondix -i example.tga");
    EXPECT_EQ(r.outcome.exitStatus, 0);
  }
  // The uninstall prompt is left to the caller, so the front end neither sets a title nor prints
  // anything.
  Ran u = FrontEnd({"-U"});
  EXPECT_EQ(u.outcome.next, FrontEndNext::UninstallPrompt);
  EXPECT_TRUE(u.events.empty());
  // Lower-case "-t" is taken like "-T". The folder is handed back unused, and the mode marker is
  // already set on return.
  Ran t = FrontEnd({"-t", "/tmp/shots"});
  EXPECT_EQ(t.outcome.next, FrontEndNext::ScreenshotMode);
  EXPECT_EQ(t.outcome.screenshotFolder, "/tmp/shots");
  EXPECT_EQ(t.project.state.modeMarker, "T");
}

// None of these holds an input option, so each ends in the desktop without touching the console,
// even with "-o" and its value, a width or "-q".
TEST(FrontEndTest, DesktopStartsWithoutAnInputOption) {
  for (const auto& params : std::vector<std::vector<std::string>>{
           {}, {"-o", "/tmp"}, {"--width=5", "photo.tga"}, {"-q"}}) {
    Ran r = FrontEnd(params);
    EXPECT_EQ(r.outcome.next, FrontEndNext::Desktop);
    EXPECT_TRUE(r.events.empty());
  }
}

// Every option error ends with status 2. The title is set before the error line, and "-q" does not
// silence it.
TEST(FrontEndTest, OptionErrorAndPause) {
  struct Case {
    std::vector<std::string> params;
    std::vector<std::string> events;
  } cases[] = {
      {{"-i"}, {"<title>", "Error: Incorrect number of parameters"}},
      {{"-q", "-i"}, {"<title>", "Error: Incorrect number of parameters"}},
      // The pause flag was set before the failing option: wait, with nothing printed first.
      {{"-p", "-i"}, {"<title>", "Error: Incorrect number of parameters", "<wait>"}},
      // "-p" was taken as the missing value, so there is no pause.
      {{"-i", "-p"}, {"<title>", "Error: Incorrect number of parameters"}},
      {{"--profile=/nonexistent.ini", "-i", "a.tga"}, {"<title>", "Error: Invalid profile file"}},
  };
  // The first element of params is only a label for a failure message; each case's events must
  // match exactly.
  for (const Case& c : cases) {
    Ran r = FrontEnd(c.params);
    EXPECT_EQ(r.events, c.events) << c.params[0];
    EXPECT_EQ(r.outcome.next, FrontEndNext::Exit);
    EXPECT_EQ(r.outcome.exitStatus, 2);
  }
}

// A console run whose input fails ends with status 1. Unquiet, it prints the banner, the progress
// line, the error, and, because of "-p", the exit prompt followed by the wait. Quiet, it keeps
// only the title and the error line.
TEST(FrontEndTest, ConsoleRunWithBannerAndPause) {
  Ran r = FrontEnd({"-i", "/nonexistent/a.tga", "-p"});
  EXPECT_EQ(r.outcome.exitStatus, 1);
  EXPECT_EQ(r.events, (std::vector<std::string>{
                          "<title>", "Pelloran TGA to PNG 2.9", "Copyright (c) Pelloran Software",
                          "https://www.pelloran.com", " ", "Preparing...",
                          "Error: Invalid input file", "Press any key to exit.", "<wait>"}));
  Ran quiet = FrontEnd({"-q", "-i", "/nonexistent/a.tga"});
  EXPECT_EQ(quiet.events, (std::vector<std::string>{"<title>", "Error: Invalid input file"}));
}

// The settings are reset to their command-line defaults before any option is read, even though
// this run fails on its input. Keep-aspect-ratio reads 0, JPG quality reads 95, and the program
// folder has been filled.
TEST(FrontEndTest, CommandLineResetBeforeOptions) {
  Ran r = FrontEnd({"-i", "/nonexistent/a.tga"});
  EXPECT_EQ(r.settings.Int(setting::kKeepAspectRatio), 0);
  EXPECT_EQ(r.settings.Int(setting::kJpgQuality), 95);
  EXPECT_FALSE(r.project.state.programFolder.empty());
}

// An absolute input keeps its own folder. A relative one is joined to the working folder, with one
// slash added only when missing. Nothing is normalised, so "../" stays in the result.
TEST(OutputFolderTest, InputFileFolder) {
  EXPECT_EQ(InputFileFolder("/img/a.tga", "/work"), "/img/");
  EXPECT_EQ(InputFileFolder("a.tga", "/work"), "/work/");
  EXPECT_EQ(InputFileFolder("sub/a.tga", "/work/"), "/work/sub/");
  EXPECT_EQ(InputFileFolder("../a.tga", "/work"), "/work/../");
}

// An absolute folder gains exactly one trailing slash. A relative one goes below the program
// folder, and a leading "./" is dropped, but a bare "." is kept as "./".
TEST(OutputFolderTest, ResolveOutputFolder) {
  EXPECT_EQ(ResolveOutputFolder("/abs/out", "/prog/"), "/abs/out/");
  EXPECT_EQ(ResolveOutputFolder("/abs/out/", "/prog/"), "/abs/out/");
  EXPECT_EQ(ResolveOutputFolder("out", "/prog/"), "/prog/out/");
  EXPECT_EQ(ResolveOutputFolder("./out", "/prog/"), "/prog/out/");
  EXPECT_EQ(ResolveOutputFolder(".", "/prog/"), "/prog/./");
}

TEST(HelpTextTest, LinesAndColumns) {
  std::vector<std::string> lines = HelpLines("conv", "tga");
  ASSERT_EQ(lines.size(), 36u);
  EXPECT_EQ(lines[0], " ");
  EXPECT_EQ(lines[1], "Usage: conv -i <filename> [options]");
  EXPECT_EQ(lines[6], "  conv -i /tmp/example.tga -o /tmp/converted --png-compression=zlib9");
  EXPECT_EQ(lines[35], "  -v, --version             Display version information and exit");
  for (const std::string& line : lines) {
    // Every option line puts its description in column 29.
    if (line.starts_with("  -") || line.starts_with("    ...")) {
      // Searching from index 3 skips the two leading blanks and finds the first double blank after
      // the option names; the first non-blank after it must be index 28, the 29th column. The "
      // ..." line passes because its dots break the leading run of blanks.
      EXPECT_EQ(line.find_first_not_of(' ', line.find("  ", 3)), 28u) << line;
    }
  }
}

// A start while another holds the lock: only one that would open the desktop is handed over,
// and it agrees with the front end itself.
TEST(FrontEndTest, DesktopStartInputsAgreeWithTheFrontEnd) {
  using Words = std::vector<std::string>;
  // inputs holds the plain words in order, with options and option values left out: "-o /tmp a.tga
  // --flip-vertical" yields only "a.tga". An input option anywhere, a first-parameter command or a
  // profile error yields nothing.
  struct Case {
    std::vector<std::string> params;
    std::optional<Words> inputs;  // nothing: not a desktop start
  } cases[] = {
      {{}, Words{}},
      {{"a.tga", "pics/"}, Words{"a.tga", "pics/"}},
      {{"-o", "/tmp", "a.tga", "--flip-vertical"}, Words{"a.tga"}},
      {{"-q", "x y.tga"}, Words{"x y.tga"}},
      {{"-v"}, std::nullopt},
      {{"--help"}, std::nullopt},
      {{"-T", "shots"}, std::nullopt},
      {{"-U"}, std::nullopt},
      {{"a.tga", "-i", "b.tga"}, std::nullopt},
      {{"--input=b.tga"}, std::nullopt},
      {{"-i"}, std::nullopt},
      {{"--profile=missing.ini", "a.tga"}, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::string name = c.params.empty() ? "(none)" : c.params.front();
    // Each case is checked twice: by DesktopStartInputs alone, then by a full front-end run, whose
    // choice of the desktop must match whether inputs were found.
    EXPECT_EQ(DesktopStartInputs(c.params), c.inputs) << name;
    const Ran run = FrontEnd(c.params);
    EXPECT_EQ(run.outcome.next == FrontEndNext::Desktop, c.inputs.has_value()) << name;
    // PlainWords is compared only for desktop starts that have parameters; the empty case is
    // checked through the first two expectations alone.
    if (c.inputs && !c.params.empty()) {
      EXPECT_EQ(PlainWords(run.project.state), *c.inputs) << name;
    }
  }
}

}  // namespace
}  // namespace rondix
