// Files and folders dragged from another program onto the main window, under a real window
// manager (openbox on an X server of the test's own): the drop comes by the X drag-and-drop
// protocol from a client of the test's own, as a file manager sends it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QLabel>
#include <QTableView>
#include <QWindow>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "support/child_test.h"
#include "support/qt_app.h"
#include "support/tga_writer.h"
#include "support/x_client.h"
#include "support/x_session.h"
#include "ui/desktop_test_util.h"
#include "ui/image_sets.h"
#include "ui/main_window.h"

namespace rondix {
namespace {

// Each byte outside the unreserved ones as %XX, as file managers write file URIs.
std::string FileUri(const std::string& path) {
  std::string uri = "file://";
  for (const unsigned char c : path) {
    if (std::isalnum(c) != 0 ||
        std::string_view("/-._~").find(static_cast<char>(c)) != std::string_view::npos) {
      uri += static_cast<char>(c);
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

// Run in a child process on the session's display.
TEST(DISABLED_DropSession, FilesAndFoldersFromAnotherProgramAreAdded) {
  fixture::TestApplication();
  fixture::TestDesktop desktop;
  DesktopContext ctx = desktop.Context();

  fixture::ScratchFolder dir;
  const std::string plain = dir.File("a.tga"), odd = dir.File("b\xE9 c%.tga"),
                    folder = dir.File("more"), inner = dir.File("more/d.tga"),
                    text = dir.File("notes.txt"), empty = dir.File("empty.tga"),
                    gone = dir.File("gone.tga");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  for (const std::string& path : {plain, odd, inner}) {
    ASSERT_TRUE(fixture::WriteTga(path, fixture::OnePixel()));
  }
  ASSERT_TRUE(fixture::WriteTga(text, fixture::OnePixel()));
  {
    std::FILE* f = std::fopen(empty.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  const std::string remote = "https://example.com/x.tga";
  std::string uriList;
  for (const std::string& path : {plain, odd, folder}) uriList += FileUri(path) + "\r\n";
  uriList += "# a comment line\r\n";
  for (const std::string& path : {text, empty, gone}) uriList += FileUri(path) + "\r\n";
  uriList += remote + "\r\n";

  MainWindow window(ctx);
  window.FinishStartUp();
  fixture::ProcessEventsUntil([&] {
    QWindow* handle = window.windowHandle();
    return handle != nullptr && handle->isExposed() && window.isActiveWindow();
  });
  const QPoint at = window.mapToGlobal(window.rect().center());
  const std::string display = qEnvironmentVariable("DISPLAY").toStdString();
  std::atomic<bool> done = false;
  fixture::DropOutcome outcome;
  std::thread source([&] {
    outcome = fixture::DropData(display, static_cast<uint32_t>(window.winId()), at.x(), at.y(),
                                "text/uri-list", uriList);
    done = true;
    QMetaObject::invokeMethod(
        qApp, [] {}, Qt::QueuedConnection);  // wakes the loop below
  });
  fixture::ProcessEventsUntil([&] { return done.load(); });
  source.join();

  EXPECT_TRUE(outcome.accepted);
  EXPECT_TRUE(outcome.dataTaken);
  EXPECT_TRUE(outcome.finished);
  std::vector<std::string> inputs;
  for (const auto& [path, entry] : desktop.project.inputs) inputs.push_back(path);
  EXPECT_EQ(inputs, (std::vector<std::string>{plain, odd, inner}));
  EXPECT_EQ(window.statusField()->text().toStdString(),
            "Not taken (missing, empty or not a TGA file): " + text + " (+3 more)");
}

TEST(DropUnderWindowManager, FilesAndFoldersFromAnotherProgramAreAdded) {
  fixture::XSession x;
  if (!x.missing().empty()) GTEST_SKIP() << x.missing() << " is not installed";
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  EXPECT_EQ(fixture::RunChildTest("DISABLED_DropSession.FilesAndFoldersFromAnotherProgramAreAdded",
                                  {{"DISPLAY", x.display()}, {"QT_QPA_PLATFORM", "xcb"}}),
            0);
}

}  // namespace
}  // namespace rondix
