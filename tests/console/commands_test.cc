// First-parameter commands, option errors, the desktop path and the single-instance lock.
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>
#include <functional>
#include <thread>

#include "console/console_fixture.h"

namespace rondix::console_test {
namespace {

const std::vector<std::string> kHelp = {
    " ",
    "Usage: rondix -i <filename> [options]",
    " ",
    "  rondix -i example.tga",
    "  rondix -i /tmp/example.tga",
    "  rondix -i /tmp/example.tga -o /tmp/converted",
    "  rondix -i /tmp/example.tga -o /tmp/converted --png-compression=zlib9",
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

using CommandsTest = ConsoleTest;

TEST_F(CommandsTest, HelpAndVersion) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> lines;
  } cases[] = {
      {{"-h"}, kHelp},          {{"-?"}, kHelp},
      {{"--Help"}, kHelp},      {{"-h", "-v"}, kHelp},
      {{"-v"}, {"2.9"}},        {{"-V"}, {"2.9"}},
      {{"--Version"}, {"2.9"}}, {{"-v", "-i", "x.tga"}, {"2.9"}},
  };
  for (const Case& c : cases) {
    ProgramResult r = Run(c.args);
    EXPECT_EQ(r.status, 0) << c.args[0];
    EXPECT_EQ(r.Lines(), c.lines) << c.args[0];
    EXPECT_EQ(r.err, "") << c.args[0];
  }
}

TEST_F(CommandsTest, VersionLaterInTheLineIsIgnored) {
  WritePicture("a.tga");
  ProgramResult r = Run({"-i", "a.tga", "-v"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.Lines().back(), "Files converted: 1 of 1");
  EXPECT_TRUE(Exists(File("a.png")));
}

TEST_F(CommandsTest, OptionErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {{"-i"}, "Error: Incorrect number of parameters"},
      {{"-i", "-q"}, "Error: Incorrect number of parameters"},
      {{"--input"}, "Error: Incorrect number of parameters"},
      {{"-q", "--input="}, "Error: Incorrect number of parameters"},  // quiet does not hide it
      {{"-i", "a.tga", "--brightness=--50"}, "Error: Incorrect number of parameters"},
      {{"-i", "a.tga", "-o"}, "Error: Incorrect number of parameters"},
      {{"-i", "a.tga", "--profile=missing.ini"}, "Error: Invalid profile file"},
      {{"--profile=missing.ini", "-o", "/tmp"}, "Error: Invalid profile file"},
  };
  for (const Case& c : cases) {
    ProgramResult r = Run(c.args);
    EXPECT_EQ(r.status, 2) << c.args[0];
    EXPECT_EQ(r.Lines(), std::vector<std::string>{c.line}) << c.args[0];
  }
}

// A profile that is a pipe or a device would block or be read forever: refused at once, with
// the reason on standard error.
TEST_F(CommandsTest, AProfileThatIsNotARegularFileIsRefused) {
  ASSERT_EQ(mkfifo(File("pipe.ini").c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::string reason;
  };
  for (const Case& c :
       {Case{"/dev/zero", "not a regular file"}, Case{File("pipe.ini"), "not a regular file"},
        Case{File("none.ini"), "no such file"}}) {
    ProgramResult r = Run({"-i", "a.tga", "--profile=" + c.path});
    EXPECT_EQ(r.status, 2) << c.path;
    EXPECT_EQ(r.Lines(), std::vector<std::string>{"Error: Invalid profile file"}) << c.path;
    EXPECT_EQ(r.err, "rondix: " + c.path + ": " + c.reason + "\n");
  }
}

TEST_F(CommandsTest, PauseAfterAnOptionError) {
  // -p before the failing option pauses (and the wait ends at end of input); "-i -p" does not
  // reach -p as an option. Either way nothing but the error line is printed.
  for (const auto& args : std::vector<std::vector<std::string>>{{"-p", "-i"}, {"-i", "-p"}}) {
    ProgramResult r = Run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.Lines(), std::vector<std::string>{"Error: Incorrect number of parameters"});
  }
}

TEST_F(CommandsTest, WithoutAnInputOptionTheDesktopWouldStart) {
  for (const auto& args : std::vector<std::vector<std::string>>{{}, {"-o", "/tmp"}, {"a.tga"}}) {
    ProgramResult r = Run(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(CommandsTest, ConversionsAndCommandsRunSideBySide) {
  // The first one waits for a key after its error line, still running.
  Program first({"-p", "-i"}, scratch_.path(), xdg_, /*holdInput=*/true);
  ASSERT_TRUE(first.WaitForOutput("Error: Incorrect number of parameters\n"));
  WritePicture("a.tga");

  ProgramResult version = Run({"-v"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.err, "");
  ProgramResult conversion = Run({"-q", "-i", "a.tga"});
  EXPECT_EQ(conversion.status, 0) << conversion.err;
  EXPECT_TRUE(Exists(File("a.png")));

  EXPECT_EQ(first.Finish().status, 2);
}

// Stands in for a running desktop: holds the lock and listens beside it, as the window does.
class RunningWindow {
 public:
  explicit RunningWindow(const std::string& runtime) {
    mkdir(runtime.c_str(), 0700);
    const std::string base = runtime + "/Pelloran_TGA_to_PNG_2.9";
    socketPath_ = base + ".socket";
    lock_ = open((base + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
    flock(lock_, LOCK_EX);
    listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath_.data(), socketPath_.size());
    listening_ = bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 listen(listener_, 4) == 0;
  }
  ~RunningWindow() {
    Close();
    close(lock_);
  }
  bool listening() const { return listening_; }

  // Answers one start while `start` runs; returns what that start sent.
  std::string Serve(const std::function<void()>& start) {
    std::string received;
    int wake[2];
    if (pipe(wake) != 0) return "(no pipe)";
    std::thread window([&] {
      pollfd ready[2] = {{listener_, POLLIN, 0}, {wake[0], POLLIN, 0}};
      if (poll(ready, 2, -1) <= 0 || !(ready[0].revents & POLLIN)) return;  // nobody came
      const int peer = accept(listener_, nullptr, nullptr);
      if (peer < 0) return;
      char buffer[512];
      // The message ends with an empty path: a zero byte right after another, or at the start.
      const auto whole = [&] {
        return received == std::string(1, '\0') || received.ends_with(std::string(2, '\0'));
      };
      while (!whole()) {
        const ssize_t n = read(peer, buffer, sizeof buffer);
        if (n <= 0) break;
        received.append(buffer, static_cast<size_t>(n));
      }
      const char answer = '\x06';
      if (write(peer, &answer, 1) != 1) received += "(no answer sent)";
      close(peer);
    });
    start();
    // The start has ended: if it never came, the window stops waiting for it.
    if (write(wake[1], "x", 1) != 1) received += "(not woken)";
    window.join();
    close(wake[0]);
    close(wake[1]);
    return received;
  }

  // Stops listening; the socket file stays, as a killed window leaves it.
  void Close() {
    if (listener_ >= 0) close(listener_), listener_ = -1;
  }

 private:
  std::string socketPath_;
  int lock_ = -1;
  int listener_ = -1;
  bool listening_ = false;
};

TEST_F(CommandsTest, ASecondDesktopStartHandsItsFilesOver) {
  WritePicture("a.tga");
  mkdir(File("more").c_str(), 0755);
  ProgramResult handed;
  {
    RunningWindow window(xdg_ + "/runtime");
    ASSERT_TRUE(window.listening());
    const std::string message = window.Serve([&] { handed = Run({"a.tga", "more"}); });
    EXPECT_EQ(handed.status, 0);
    EXPECT_EQ(handed.out, "");
    EXPECT_EQ(handed.err, "");
    // Relative paths arrive made absolute against the second start's working folder.
    EXPECT_EQ(message, File("a.tga") + std::string(1, '\0') + File("more") + std::string(2, '\0'));

    // A start without files brings the window forward.
    EXPECT_EQ(window.Serve([&] { handed = Run({}); }), std::string(1, '\0'));
    EXPECT_EQ(handed.status, 0);

    // Starts that would not open the desktop neither hand over nor wait: they run.
    struct Start {
      std::vector<std::string> args;
      int status;
    };
    for (const Start& start : {Start{{"-v"}, 0}, Start{{"--profile=missing.ini"}, 2},
                               Start{{"-q", "a.tga", "--input=a.tga"}, 0}}) {
      EXPECT_EQ(window.Serve([&] { handed = Run(start.args); }), "") << start.args[0];
      EXPECT_EQ(handed.status, start.status) << start.args[0] << handed.err;
      EXPECT_EQ(handed.err.find("already running"), std::string::npos) << start.args[0];
    }
    EXPECT_TRUE(Exists(File("a.png")));

    // A window that no longer listens (its socket left behind) is not reached.
    window.Close();
    handed = Run({"a.tga"});
    EXPECT_EQ(handed.status, 3);
    EXPECT_EQ(handed.err, "Pelloran TGA to PNG 2.9 is already running.\n");
  }
}

}  // namespace
}  // namespace rondix::console_test
