// The progress window under a real window manager (openbox on an X server of the test's
// own): it takes the keyboard when it opens, and the stop question holds the run each time it
// shows, asked with Escape, with the close box, or again after a No. Each try is a fresh
// process, as the first question of a session is the one a user meets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "desktop/convert.h"
#include "desktop/input_list_model.h"
#include "desktop/progress_window.h"
#include "support/child_test.h"
#include "support/tga_writer.h"
#include "support/workspace_form.h"
#include "support/write_hold.h"
#include "support/x_client.h"
#include "support/x_session.h"

namespace rondix {
namespace {

constexpr int kFiles = 8;
constexpr int kTries = 8;

fixture::TgaDescription SmallPicture() {
  fixture::TgaDescription desc;
  desc.width = 2;
  desc.height = 2;
  desc.pixels = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}};
  return desc;
}

// How the user asks to stop, in order; the last question is answered Yes, the ones before No.
enum class Ask : uint8_t { Escape, CloseBox };
struct Asking {
  const char* name;
  std::vector<Ask> asks;
};
const Asking kAskings[] = {
    {"Escape", {Ask::Escape}},
    {"CloseBox", {Ask::CloseBox}},
    {"AgainAfterNo", {Ask::Escape, Ask::CloseBox}},
};

void PrintTo(const Asking& asking, std::ostream* out) { *out << asking.name; }

class FreshProcess : public ::testing::TestWithParam<Asking> {};

// Run in a child process on the session's display.
TEST_P(FreshProcess, DISABLED_TheNewProgressWindowHasTheKeyboardAndEachQuestionHoldsTheRun) {
  const std::vector<Ask>& asks = GetParam().asks;
  fixture::ScratchFolder dir;
  std::vector<std::string> paths;
  for (int i = 0; i < kFiles; ++i) {
    paths.push_back(dir.File(std::to_string(i) + ".tga"));
    ASSERT_TRUE(fixture::WriteTga(paths.back(), SmallPicture()));
  }
  fixture::WorkspaceForm f;
  f.dialogs.question = &AskYesNo;  // the toolkit's own box
  InputListModel list(f.strings);
  f.ctx.form.inputList = &list;
  f.settings.workers = 4;
  ASSERT_EQ(ChooseInputs(f.ctx, paths), kFiles);
  f.ShowFolder(QString::fromStdString(dir.path() + "/"));
  f.window.show();
  fixture::ProcessEventsUntil([&] { return QApplication::activeWindow() == &f.window; });

  // The first file to be put in place waits until the last question has been answered.
  fixture::WriteHold hold(dir.path());
  const std::string display = qEnvironmentVariable("DISPLAY").toStdString();
  enum class Step : uint8_t { Opening, Asked, Answered, Ending } step = Step::Opening;
  size_t answered = 0;
  bool released = false;
  std::vector<bool> paused;
  std::string title;
  ProgressWindow* w = nullptr;
  const auto ask = [&] {
    if (asks[answered] == Ask::Escape) {
      // From a timer of its own, as the question's loop runs inside the key press.
      QTimer::singleShot(0, w, [w] { QTest::keyClick(w, Qt::Key_Escape); });
    } else {
      ASSERT_TRUE(fixture::ClickCloseBox(display, static_cast<uint32_t>(w->winId())));
    }
    step = Step::Asked;
  };
  // Each step waits for what always follows the one before: the window, the question box,
  // the box gone, the end of the run. Only the first waits for the window manager, to give
  // the new window the keyboard; the child's watchdog ends the try if that never comes.
  fixture::Repeater driver([&] {
    QWidget* modal = QApplication::activeModalWidget();
    switch (step) {
      case Step::Opening:
        w = qobject_cast<ProgressWindow*>(modal);
        // The window manager gave it the keyboard without a click.
        if (w == nullptr || QApplication::activeWindow() != w) return false;
        if (!hold.WaitUntilReached()) return true;
        ask();
        return false;
      case Step::Asked: {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr || !box->isVisible()) return false;
        paused.push_back(w->runPaused());
        const bool last = ++answered == asks.size();
        box->button(last ? QMessageBox::Yes : QMessageBox::No)->click();
        step = last ? Step::Ending : Step::Answered;
        return false;
      }
      case Step::Answered:
        if (modal != w) return false;
        ask();
        return false;
      case Step::Ending:
        if (modal != w) return false;
        if (!released) {
          released = true;
          hold.ReleaseForGood();
        }
        if (!w->okButton()->isEnabled()) return false;
        title = w->windowTitle().toStdString();
        w->okButton()->click();
        return true;
    }
    return true;
  });
  Convert(f.ctx);

  EXPECT_EQ(paused, std::vector<bool>(asks.size(), true));
  EXPECT_TRUE(title.starts_with("Conversion stopped (")) << title;
}

INSTANTIATE_TEST_SUITE_P(Ways, FreshProcess, ::testing::ValuesIn(kAskings),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ProgressWindowUnderWindowManager, FirstStopQuestionsOfFreshProcessesHoldTheRun) {
  fixture::XSession x;
  if (!x.missing().empty()) GTEST_SKIP() << x.missing() << " is not installed";
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  for (const Asking& asking : kAskings) {
    for (int i = 0; i < kTries; ++i) {
      EXPECT_EQ(
          fixture::RunChildTest("Ways/"
                                "FreshProcess.DISABLED_"
                                "TheNewProgressWindowHasTheKeyboardAndEachQuestionHoldsTheRun/" +
                                    std::string(asking.name),
                                {{"DISPLAY", x.display()}, {"QT_QPA_PLATFORM", "xcb"}}),
          0)
          << asking.name << ", try " << i;
    }
  }
}

}  // namespace
}  // namespace rondix
