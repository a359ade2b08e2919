/*
 * Connects the update check to message boxes. ToolkitUpdatePrompts builds the box and fetch
 * callbacks. RunInteractiveUpdateCheck fetches once and shows at most one box, chosen by
 * InteractiveCheckBox from the fetched text and the running version. RunScheduledUpdateCheck hands
 * the start-up question to RunScheduledCheck, which decides whether a check is due. An empty
 * callback is skipped at the moment it would be called, and every title and text is looked up in
 * the "Msg" group of the string table.
 */
#include "ui/update_prompts.h"

#include <QApplication>
#include <QMessageBox>

#include "core/product.h"
#include "core/web_links.h"
#include "desktop/workspace.h"
#include "update/http_fetch.h"
#include "update/update_check.h"

namespace rondix {
namespace {

std::string Text(const StringTable& strings, std::string_view key) {
  return std::string(strings.GetText("Msg", key));
}

}  // namespace

UpdatePrompts ToolkitUpdatePrompts(const DesktopDialogs& dialogs) {
  UpdatePrompts p;
  p.ask = [](QWidget* parent, const std::string& title, const std::string& text) {
    return QMessageBox::question(parent, QStr(title), BoxText(text),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  };
  // Captures `dialogs` by reference, so it must outlive the returned prompts; an empty callback is
  // tested on each call, not when the prompts are built.
  p.info = [&dialogs](QWidget* parent, const std::string& title, const std::string& text) {
    if (dialogs.info) dialogs.info(parent, title, text);
  };
  p.error = [](QWidget* parent, const std::string& title, const std::string& text) {
    QMessageBox::critical(parent, QStr(title), BoxText(text), QMessageBox::Ok);
  };
  p.openExternal = [&dialogs](const std::string& target) {
    if (dialogs.openExternal) dialogs.openExternal(target);
  };
  p.fetch = [] {
    // The window cannot answer while this waits; the cursor says so.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Uses Fetch's default limits and clock, and blocks this thread until it returns.
    std::string fetched = Fetch(UpdateDataAddress(), UpdateUserAgent());
    // Restores the one override cursor set above, so the stack of override cursors stays balanced.
    QApplication::restoreOverrideCursor();
    return fetched;
  };
  return p;
}

void RunInteractiveUpdateCheck(QWidget* parent, const StringTable& strings,
                               const UpdatePrompts& prompts) {
  // A missing fetch counts as an empty answer, which the tests show leads to the failure box.
  const std::string fetched = prompts.fetch ? prompts.fetch() : std::string();
  const UpdateBox box = InteractiveCheckBox(fetched, kVersionNumber);
  const std::string title = Text(strings, box.titleKey);
  const std::string text = Text(strings, box.textKey);
  switch (box.kind) {
    case UpdateBoxKind::Failure:
      if (prompts.error) prompts.error(parent, title, text);
      break;
    case UpdateBoxKind::NewVersion:
      // The home page opens only on Yes; a missing ask counts as No, and a missing opener leaves
      // the question without effect.
      if (prompts.ask && prompts.ask(parent, title, text) && prompts.openExternal) {
        prompts.openExternal(HomePageAddress());
      }
      break;
    case UpdateBoxKind::NoNewVersion:
      if (prompts.info) prompts.info(parent, title, text);
      break;
  }
}

bool RunScheduledUpdateCheck(QWidget* parent, SettingsStore& settings, const StringTable& strings,
                             const UpdatePrompts& prompts, const LocalClock& clock) {
  // The lambda is only the question. Its result is RunScheduledCheck's result, which the tests
  // show is true exactly when the question was put.
  return RunScheduledCheck(settings, clock, [&] {
    if (prompts.ask &&
        prompts.ask(parent, Text(strings, kAskCheckTitleKey), Text(strings, kAskCheckTextKey))) {
      RunInteractiveUpdateCheck(parent, strings, prompts);
    }
  });
}

}  // namespace rondix
