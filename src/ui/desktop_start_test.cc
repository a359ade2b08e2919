#include "ui/desktop_start.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>

#include <signal.h>
#include <atomic>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "desktop/progress_window.h"
#include "platform/instance_handover.h"
#include "platform/pending_files.h"
#include "storage/config_file.h"
#include "support/qt_app.h"
#include "support/tga_writer.h"
#include "support/write_hold.h"
#include "ui/main_window.h"
#include "ui/session_stop.h"

namespace rondix {
namespace {

using fixture::ScratchFolder;

// Each test has its own configuration folder, so no real profile is touched.
class DesktopSession : public ::testing::Test {
 protected:
  DesktopSession() {
    fixture::TestApplication();
    const char* old = std::getenv("XDG_CONFIG_HOME");
    if (old != nullptr) oldConfigHome_ = old;
    hadConfigHome_ = old != nullptr;
    setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
  }
  ~DesktopSession() override {
    if (hadConfigHome_) {
      setenv("XDG_CONFIG_HOME", oldConfigHome_.c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
  }

  std::string ConfigFile() const { return home.path() + "/Pelloran/rondix/config.ini"; }

  // Runs a whole session; `act` sees the shown main window, which is then closed.
  // `words` are the plain words of its command line; `prepare` adjusts the process first.
  int Run(const std::function<void(MainWindow&)>& act, const std::vector<std::string>& words = {},
          const std::function<void(Process&)>& prepare = {}, SessionStop* stop = nullptr) {
    Process process;
    process.lockPath = home.File("session.lock");
    process.lock = AcquireInstanceLockAt(process.lockPath);
    for (const std::string& word : words) {
      process.project.state.commandLineInputs.push_back({word, false});
    }
    if (prepare) prepare(process);
    bool acted = false;
    QTimer::singleShot(0, [&] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<MainWindow*>(widget);
        if (window == nullptr || !window->isVisible()) continue;
        acted = true;
        act(*window);
        window->close();
        return;
      }
    });
    const int status = RunDesktopSession(process, stop);
    EXPECT_TRUE(acted);
    EXPECT_FALSE(process.lock.held());
    return status;
  }

  SettingsStore Saved() const {
    SettingsStore s;
    s.settingsPath = ConfigFile();
    EXPECT_TRUE(LoadSettings(s).read());
    return s;
  }

  ScratchFolder home;

 private:
  std::string oldConfigHome_;
  bool hadConfigHome_ = false;
};

void DropFile(MainWindow& w, const std::string& path) {
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
  QDragEnterEvent enter(QPoint(30, 30), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &enter);
  QDropEvent drop(QPointF(30, 30), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &drop);
}

TEST_F(DesktopSession, GeometryAndFoldersSurviveARestart) {
  ScratchFolder pictures;
  fixture::TgaDescription desc;
  desc.width = desc.height = 1;
  desc.pixels = {{9, 9, 9}};
  ASSERT_TRUE(fixture::WriteTga(pictures.File("a.tga"), desc));

  // First start: no file yet, so the window is centred on the 800 x 800 off-screen desktop.
  EXPECT_EQ(Run([&](MainWindow& w) {
              EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(145, 270));
              EXPECT_EQ(w.width(), 510);
              DropFile(w, pictures.File("a.tga"));
              w.resize(700, 300);
              w.move(40, 50);
            }),
            0);
  SettingsStore saved = Saved();
  EXPECT_EQ(saved.Int(setting::kWindowWidth), 700);
  EXPECT_EQ(saved.Int(setting::kWindowHeight), kMainWindowHeight);
  EXPECT_EQ(saved.Int(setting::kWindowX), 40);
  EXPECT_EQ(saved.Int(setting::kWindowY), 50);
  EXPECT_EQ(saved.Int(setting::kWindowMaximized), 0);
  EXPECT_EQ(saved.Text(setting::kRecentOutFolders), pictures.path() + "/");

  // Second start: the same place and size, the folder offered; leave it maximised.
  Run([&](MainWindow& w) {
    EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(40, 50));
    EXPECT_EQ(w.width(), 700);
    ASSERT_EQ(w.outputFolders()->count(), 1);
    EXPECT_EQ(w.outputFolders()->itemText(0).toStdString(), pictures.path() + "/");
    EXPECT_EQ(w.outputFolders()->currentText(), "");  // New empties the shown text
    w.showMaximized();
  });
  saved = Saved();
  EXPECT_EQ(saved.Int(setting::kWindowMaximized), 1);
  EXPECT_EQ(saved.Int(setting::kWindowWidth), 700);
  EXPECT_EQ(saved.Int(setting::kWindowX), 40);

  // Third start: maximised again; with the history off the folders are gone at exit.
  Run([&](MainWindow& w) {
    EXPECT_TRUE(w.isMaximized());
    w.workspace().settings.SetInt(setting::kOutFoldersHistory, 0);
  });
  saved = Saved();
  EXPECT_EQ(saved.Text(setting::kRecentOutFolders), "");
  EXPECT_EQ(saved.Int(setting::kWindowWidth), 700);
}

TEST_F(DesktopSession, DamagedOrUnreadableSettingsStartWithDefaults) {
  const std::string folder = home.path() + "/Pelloran/rondix";
  ASSERT_EQ(system(("mkdir -p '" + folder + "'").c_str()), 0);

  // Garbage bytes, then a huge width and a position off every screen.
  std::vector<uint8_t> garbage(4096);
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = uint8_t(i * 151 + 7);
  ASSERT_TRUE(fixture::WriteFileBytes(ConfigFile(), garbage));
  Run([](MainWindow& w) { EXPECT_EQ(w.width(), 510); });
  EXPECT_EQ(Saved().Int(setting::kWindowWidth), 510);

  const std::string wild =
      "[Window]\r\nIsMaximized=0\r\nX=-900000\r\nY=77777777\r\nWidth=2000000000\r\nHeight=-5\r\n"
      "[Interface]\r\nUI Size=1234\r\n[Advanced]\r\nOut Folders Number=-3\r\n";
  ASSERT_TRUE(
      fixture::WriteFileBytes(ConfigFile(), std::vector<uint8_t>(wild.begin(), wild.end())));
  Run([](MainWindow& w) {
    EXPECT_TRUE(QRect(0, 0, 800, 800).intersects(w.frameGeometry()));
    EXPECT_LE(w.width(), 800);
    EXPECT_EQ(w.height(), kMainWindowHeight);
  });

  // A folder where the file should be: read nothing, write nothing, still run.
  ASSERT_EQ(unlink(ConfigFile().c_str()), 0);
  ASSERT_EQ(mkdir(ConfigFile().c_str(), 0755), 0);
  EXPECT_EQ(Run([](MainWindow& w) { EXPECT_EQ(w.width(), 510); }), 0);
}

// Standard error of the test process, caught in a file while the object lives.
class StderrCapture {
 public:
  explicit StderrCapture(const std::string& path) {
    std::fflush(stderr);
    saved_ = dup(2);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 2);
    close(fd);
  }
  ~StderrCapture() {
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
  }

 private:
  int saved_ = -1;
};

// An unreadable config.ini (a read error; a file mode would not stop root) survives a whole
// session byte for byte, and standard error says why it was left alone.
TEST_F(DesktopSession, UnreadableSettingsSurviveStartAndExit) {
  const std::string folder = home.path() + "/Pelloran/rondix";
  ASSERT_EQ(system(("mkdir -p '" + folder + "'").c_str()), 0);
  const std::string bytes =
      "\xEF\xBB\xBF\r\n[General]\r\nLanguage = de\r\n[Window]\r\nWidth = 640\r\n";
  ASSERT_TRUE(
      fixture::WriteFileBytes(ConfigFile(), std::vector<uint8_t>(bytes.begin(), bytes.end())));
  const auto failingRead = [](Process& process) {
    process.settings.environment.readFile = [](int, void*, size_t) -> ssize_t {
      errno = EIO;
      return -1;
    };
  };
  {
    StderrCapture capture(home.File("stderr.txt"));
    EXPECT_EQ(Run([](MainWindow& w) { w.resize(700, 300); }, {}, failingRead), 0);
  }
  std::ifstream saved(ConfigFile(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), bytes);
  std::ifstream errors(home.File("stderr.txt"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(errors, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(ConfigFile()), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(std::strerror(EIO)), std::string::npos) << lines[0];

  // Readable again, it is read and saved as usual.
  Run([](MainWindow& w) { EXPECT_EQ(w.width(), 640); });
  EXPECT_EQ(Saved().Text(setting::kLanguage), "de");
}

// A save that fails when the window closes is told, in a message box and on standard error,
// and ends the session with status 1; the older file stays as it was.
TEST_F(DesktopSession, AFailedSaveAtCloseIsTold) {
  Run([](MainWindow&) {});  // a first session writes config.ini
  const std::string before = [&] {
    std::ifstream in(ConfigFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  std::string boxText;
  fixture::Repeater answer([&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return false;
    boxText = box->text().toStdString();
    box->accept();
    return true;
  });
  int status = 0;
  {
    StderrCapture capture(home.File("stderr.txt"));
    // config.ini is moved aside and a folder takes its name while the window is open: the
    // save cannot replace a folder (file modes would not stop root).
    status = Run([&](MainWindow& w) {
      w.resize(720, 310);
      ASSERT_EQ(rename(ConfigFile().c_str(), (ConfigFile() + ".kept").c_str()), 0);
      ASSERT_EQ(mkdir(ConfigFile().c_str(), 0700), 0);
    });
  }
  EXPECT_EQ(status, 1);
  std::ifstream errors(home.File("stderr.txt"));
  const std::string line((std::istreambuf_iterator<char>(errors)), {});
  EXPECT_NE(line.find("rondix: Cannot save the settings to " + ConfigFile()), std::string::npos)
      << line;
  EXPECT_NE(boxText.find("Cannot save the settings to " + ConfigFile()), std::string::npos)
      << boxText;
  rmdir(ConfigFile().c_str());
  std::ifstream kept(ConfigFile() + ".kept", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), before);
}

fixture::TgaDescription Pixel() {
  fixture::TgaDescription desc;
  desc.width = desc.height = 1;
  desc.pixels = {{9, 9, 9}};
  return desc;
}

// As a file manager starts the program: `rondix a.tga b.tga`, without "-i".
TEST_F(DesktopSession, FilesOnTheCommandLineBecomeTheInput) {
  ScratchFolder pictures;
  for (const char* name : {"a.tga", "b.tga"}) {
    ASSERT_TRUE(fixture::WriteTga(pictures.File(name), Pixel()));
  }
  Run(
      [&](MainWindow& w) {
        EXPECT_EQ(w.inputField()->text().toStdString(), pictures.File("a.tga") + " (+1 more)");
        EXPECT_EQ(w.workspace().project.inputs.size(), 2u);
        EXPECT_EQ(w.outputFolders()->currentText().toStdString(), pictures.path() + "/");
      },
      {pictures.File("a.tga"), pictures.File("missing.tga"), pictures.File("b.tga")});

  // One file is the single-file way.
  Run(
      [&](MainWindow& w) {
        EXPECT_EQ(w.inputField()->text().toStdString(), pictures.File("b.tga"));
      },
      {pictures.File("b.tga")});
}

// A second start reaches the running window through the socket beside the lock, also when
// a killed window left its socket behind.
TEST_F(DesktopSession, ASecondStartHandsItsFilesToTheWindow) {
  ScratchFolder pictures;
  for (const char* name : {"a.tga", "b.tga"}) {
    ASSERT_TRUE(fixture::WriteTga(pictures.File(name), Pixel()));
  }
  const std::string socketPath = HandOverSocketPath(home.File("session.lock"));
  {
    const int stale = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.data(), socketPath.size());
    ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(stale);  // the file stays, nobody listens
  }
  ASSERT_FALSE(HandOverToRunningInstance(socketPath, {}));

  std::atomic<bool> delivered{false};
  Run([&](MainWindow& w) {
    QSignalSpy taken(&w, &MainWindow::inputsTaken);
    std::atomic<bool> ended{false};
    std::thread second([&] {
      delivered =
          HandOverToRunningInstance(socketPath, {pictures.File("a.tga"), pictures.File("b.tga")});
      ended = true;
      QMetaObject::invokeMethod(
          qApp, [] {}, Qt::QueuedConnection);  // wakes the loop below
    });
    // Until the window has taken the files, or the second start has ended without them.
    fixture::ProcessEventsUntil([&] { return !taken.isEmpty() || (ended && !delivered); });
    second.join();
    ASSERT_FALSE(taken.isEmpty());
    EXPECT_TRUE(delivered);  // the second start ends with status 0
    EXPECT_EQ(w.inputField()->text().toStdString(), pictures.File("a.tga") + " (+1 more)");
    EXPECT_EQ(w.workspace().project.inputs.size(), 2u);
  });
  // Once the window has closed nobody answers there: a later start is refused.
  EXPECT_FALSE(HandOverToRunningInstance(socketPath, {pictures.File("a.tga")}));
}

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename());
  }
  return names;
}

// SIGTERM (sent to this test process) during a Convert ends the session as closing the window
// does: the file in hand is abandoned (its named temporary removed, no output), the settings
// are saved, and the status is 128 + the signal's number.
TEST_F(DesktopSession, AStopSignalDuringAConvertEndsTheSessionAsACloseDoes) {
  ScratchFolder pictures;
  ScratchFolder holdFolder;
  ASSERT_TRUE(fixture::WriteTga(pictures.File("a.tga"), Pixel()));
  const auto temporaries = [&] {
    int count = 0;
    for (const std::string& name : Names(pictures.path()))
      count += name.find(".rondix-") != std::string::npos;
    return count;
  };
  setenv("RONDIX_TEST_NAMED_TEMPORARIES", "1", 1);  // as on a file system without unnamed files
  SessionStop stop;
  int whileHeld = -1;
  std::optional<fixture::WriteHold> hold(std::in_place, holdFolder.path());
  fixture::Repeater driver([&] {
    if (qobject_cast<ProgressWindow*>(QApplication::activeModalWidget()) == nullptr) return false;
    if (!hold->WaitUntilReached()) return true;
    whileHeld = temporaries();
    kill(getpid(), SIGTERM);
    // The stop removes the held writer's temporary before the writer goes on.
    while (temporaries() != 0) std::this_thread::yield();
    hold->Release();
    hold.reset();  // the settings file is written without a hold
    return true;
  });
  const int status = Run(
      [&](MainWindow& w) {
        w.resize(730, 310);
        w.RunCommand(Command::Convert);
      },
      {pictures.File("a.tga")}, {}, &stop);
  unsetenv("RONDIX_TEST_NAMED_TEMPORARIES");

  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_EQ(whileHeld, 1);
  EXPECT_EQ(stop.signal(), SIGTERM);
  EXPECT_EQ(Names(pictures.path()), std::set<std::string>{"a.tga"});
  EXPECT_EQ(Saved().Int(setting::kWindowWidth), 730);
  EXPECT_FALSE(PendingFilesAbandoned());  // the session could write its settings again
}

}  // namespace
}  // namespace rondix
