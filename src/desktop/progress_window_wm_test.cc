// The progress window under a real window manager (openbox on an X server of the test's
// own): it takes the keyboard when it opens, and the stop question asked with Escape holds
// the run. Each try is a fresh process, as the first question of a session is the one a user
// meets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "desktop/convert.h"
#include "desktop/input_list_model.h"
#include "desktop/progress_window.h"
#include "support/child_test.h"
#include "support/tga_writer.h"
#include "support/workspace_form.h"
#include "support/write_hold.h"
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

// Run in a child process on the session's display.
TEST(DISABLED_FreshProcess, EscapeInTheNewProgressWindowAsksAndHoldsTheRun) {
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
  f.ctx.jobs = 4;
  ASSERT_EQ(ChooseInputs(f.ctx, paths), kFiles);
  f.ShowFolder(QString::fromStdString(dir.path() + "/"));
  f.window.show();
  fixture::ProcessEventsUntil([&] { return QApplication::activeWindow() == &f.window; });

  // The first file to be put in place waits until the question has been answered.
  fixture::WriteHold hold(dir.path());
  bool asked = false, focused = false, pausedWhileAsked = false, questionFocused = false;
  std::string title;
  fixture::Repeater driver([&] {
    auto* w = qobject_cast<ProgressWindow*>(QApplication::activeModalWidget());
    if (w == nullptr || QApplication::activeWindow() != w) return false;
    if (!asked) {
      asked = true;
      focused = true;  // the window manager gave it the keyboard without a click
      if (!hold.WaitUntilReached()) return true;
      // The answer is given from inside the question's own loop.
      fixture::Repeater answer([&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || QApplication::activeWindow() != box) return false;
        questionFocused = true;
        pausedWhileAsked = w->runPaused();
        box->button(QMessageBox::Yes)->click();
        return true;
      });
      QTest::keyClick(w, Qt::Key_Escape);
      hold.ReleaseForGood();
      return false;
    }
    if (!w->okButton()->isEnabled()) return false;
    title = w->windowTitle().toStdString();
    w->okButton()->click();
    return true;
  });
  Convert(f.ctx);

  EXPECT_TRUE(focused);
  EXPECT_TRUE(questionFocused);
  EXPECT_TRUE(pausedWhileAsked);
  EXPECT_TRUE(title.starts_with("Conversion stopped (")) << title;
}

// Not run by default: on a loaded machine a try has hung (the window manager's activation of
// the new window is not an event this test can wait for in every order). Run it by hand with
// --gtest_also_run_disabled_tests until it waits on something that always comes.
TEST(ProgressWindowUnderWindowManager, DISABLED_FirstStopQuestionOfAFreshProcessHoldsTheRun) {
  fixture::XSession x;
  if (!x.missing().empty()) GTEST_SKIP() << x.missing() << " is not installed";
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  for (int i = 0; i < kTries; ++i) {
    EXPECT_EQ(fixture::RunChildTest(
                  "DISABLED_FreshProcess.EscapeInTheNewProgressWindowAsksAndHoldsTheRun",
                  {{"DISPLAY", x.display()}, {"QT_QPA_PLATFORM", "xcb"}}),
              0)
        << "try " << i;
  }
}

}  // namespace
}  // namespace rondix
