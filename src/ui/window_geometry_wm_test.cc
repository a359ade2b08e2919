// The main window's place and size under a real window manager (openbox on an X server of
// the test's own): what a session stores is where the next one opens it, a place off every
// screen is brought back, and a maximised window comes back maximised. Each session is a
// fresh process, as each start of the program is.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "support/child_test.h"
#include "support/qt_app.h"
#include "support/tga_writer.h"
#include "support/x_session.h"
#include "ui/desktop_test_util.h"
#include "ui/image_sets.h"
#include "ui/main_window.h"

namespace rondix {
namespace {

constexpr const char* kChild = "DISABLED_WindowSession.OpensAndClosesTheMainWindow";

// The "Window" settings one session starts with and leaves.
struct Stored {
  int x = 0, y = 0, width = 0, height = 0, maximized = 0;
  bool operator==(const Stored&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Stored& s) {
  return out << "(" << s.x << ", " << s.y << ") " << s.width << "x" << s.height
             << (s.maximized != 0 ? " maximised" : "");
}

std::string Format(const Stored& s) {
  std::ostringstream out;
  out << s.x << ' ' << s.y << ' ' << s.width << ' ' << s.height << ' ' << s.maximized;
  return out.str();
}

Stored Parse(const std::string& text) {
  Stored s;
  std::istringstream in(text);
  in >> s.x >> s.y >> s.width >> s.height >> s.maximized;
  return s;
}

// Run in a child process on the session's display: opens the window as stored in
// RONDIX_TEST_WINDOW, waits until the window manager has framed and placed it, closes it and
// writes what would be stored to the file RONDIX_TEST_WINDOW_OUT.
TEST(DISABLED_WindowSession, OpensAndClosesTheMainWindow) {
  const char* given = std::getenv("RONDIX_TEST_WINDOW");
  const char* out = std::getenv("RONDIX_TEST_WINDOW_OUT");
  ASSERT_TRUE(given != nullptr && out != nullptr);
  fixture::TestApplication();
  fixture::TestDesktop desktop;
  SettingsStore& settings = desktop.settings;
  const Stored start = Parse(given);
  settings.SetInt(setting::kWindowX, start.x);
  settings.SetInt(setting::kWindowY, start.y);
  settings.SetInt(setting::kWindowWidth, start.width);
  settings.SetInt(setting::kWindowHeight, start.height);
  settings.SetInt(setting::kWindowMaximized, start.maximized);
  DesktopContext ctx = desktop.Context();
  // Files given on the command line, or dropped once the window is up.
  const char* files = std::getenv("RONDIX_TEST_WINDOW_FILES");
  const std::string when = files != nullptr ? files : "";
  fixture::ScratchFolder dir;
  std::vector<std::string> paths;
  for (int i = 0; !when.empty() && i < 3; ++i) {
    paths.push_back(dir.File(std::to_string(i) + ".tga"));
    ASSERT_TRUE(fixture::WriteTga(paths.back(), fixture::OnePixel()));
  }
  MainWindow window(ctx);
  window.FinishStartUp(when == "start" ? paths : std::vector<std::string>{});
  const auto framed = [&] {
    QWindow* handle = window.windowHandle();
    return handle != nullptr && handle->isExposed() &&
           window.frameGeometry() != window.geometry() && window.isActiveWindow() &&
           (start.maximized == 0 || window.isMaximized());
  };
  if (when == "later") {
    fixture::ProcessEventsUntil(framed);
    window.ReceiveInputs(paths);
  }
  // Framed (the frame's extents are known) and, when asked for, maximised.
  fixture::ProcessEventsUntil(framed);
  // The window manager handles requests in order: once it has activated another window, it
  // has also handled every earlier request of this one, and told where it put it.
  QWidget probe;
  probe.resize(40, 40);
  probe.show();
  probe.activateWindow();
  fixture::ProcessEventsUntil([&] { return probe.isActiveWindow(); });
  window.close();
  window.StoreWindowGeometry();
  const Stored left{settings.Int(setting::kWindowX), settings.Int(setting::kWindowY),
                    settings.Int(setting::kWindowWidth), settings.Int(setting::kWindowHeight),
                    settings.Int(setting::kWindowMaximized)};
  std::ofstream(out) << Format(left) << '\n';
}

class WindowGeometryUnderWindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!x_.missing().empty()) GTEST_SKIP() << x_.missing() << " is not installed";
    ASSERT_FALSE(x_.display().empty()) << "Xvfb did not start";
  }

  // One start and exit of the program with `before` stored.
  // `files`: "start" lists three files on the command line, "later" drops them on the shown
  // window, empty gives none.
  Stored Session(const Stored& before, const std::string& files = {}) {
    const std::string out = dir_.File("window");
    std::remove(out.c_str());
    std::map<std::string, std::string> env{{"DISPLAY", x_.display()},
                                           {"QT_QPA_PLATFORM", "xcb"},
                                           {"RONDIX_TEST_WINDOW", Format(before)},
                                           {"RONDIX_TEST_WINDOW_OUT", out}};
    if (!files.empty()) env["RONDIX_TEST_WINDOW_FILES"] = files;
    EXPECT_EQ(fixture::RunChildTest(kChild, env), 0);
    std::ifstream in(out);
    std::string line;
    std::getline(in, line);
    return Parse(line);
  }

  fixture::XSession x_;
  fixture::ScratchFolder dir_;
};

// Without files the window keeps its height; with files from the command line or dropped
// on the shown window it grows by the list.
class TenStarts : public WindowGeometryUnderWindowManager,
                  public ::testing::WithParamInterface<const char*> {};

TEST_P(TenStarts, EndWhereTheyBegan) {
  const std::string files = GetParam();
  Stored start{200, 150, 640, kMainWindowHeight, 0};
  if (!files.empty()) start = Session(start, files);  // the first start grows it
  Stored now = start;
  for (int i = 0; i < 10; ++i) {
    now = Session(now, files);
    EXPECT_EQ(now, start) << "after start " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, TenStarts, ::testing::Values("", "start", "later"),
                         [](const auto& param) {
                           const std::string files = param.param;
                           return files.empty() ? std::string("None") : files;
                         });

TEST_F(WindowGeometryUnderWindowManager, APlaceOffEveryScreenIsBroughtBack) {
  // The screen is 1280 x 900: as if the window was left on a monitor since unplugged.
  for (const Stored& away : {Stored{3000, 200, 600, kMainWindowHeight, 0},
                             Stored{-2000, -1500, 600, kMainWindowHeight, 0},
                             Stored{400, 2000, 600, kMainWindowHeight, 0},
                             // Only the lower part showing, the title bar above the screen.
                             Stored{300, -200, 600, kMainWindowHeight, 0},
                             Stored{1260, 300, 600, kMainWindowHeight, 0}}) {
    const Stored back = Session(away);
    EXPECT_GE(back.x, 0) << away;
    EXPECT_GE(back.y, 0) << away;
    EXPECT_LE(back.x + back.width, 1280) << away;
    EXPECT_LE(back.y + back.height, 900) << away;
    // Where it was brought, it stays.
    EXPECT_EQ(Session(back), back) << away;
  }
}

TEST_F(WindowGeometryUnderWindowManager, AMaximisedWindowComesBackMaximised) {
  const Stored normal{150, 120, 600, kMainWindowHeight, 0};
  Stored maximised = normal;
  maximised.maximized = 1;
  // Maximised twice in a row, the place and size to go back to untouched; then normal again.
  EXPECT_EQ(Session(maximised), maximised);
  EXPECT_EQ(Session(Session(maximised)), maximised);
  EXPECT_EQ(Session(normal), normal);
}

}  // namespace
}  // namespace rondix
