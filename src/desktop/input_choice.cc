/*
 * Keeps the workspace's input list and the input field in step when several files and folders are
 * chosen. ChooseInputs filters the paths, removes duplicates, and then either goes the single-file
 * way or gathers every path into project.inputs. It shows the result as an editable path or as a
 * read-only summary. ctx.choice.paths holds the summary's paths and ctx.choice.removed the keys
 * the user took out; AddInputs, RemoveInputs and RebuildInputList rebuild the list from these two.
 * A SummaryGuard event filter drops the summary as soon as the user edits it.
 */
#include "desktop/input_choice.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

#include "core/input_gathering.h"
#include "core/project.h"
#include "core/text.h"
#include "desktop/input_selection.h"

namespace rondix {
namespace {

// The tooltip lists the inputs, but not thousands of them.
constexpr size_t kTooltipPaths = 25;

// "/pics" becomes "/pics/", so an offered output folder always ends in a slash.
std::string AsFolder(std::string path) {
  if (!path.ends_with('/')) path += '/';
  return path;
}

void Gather(Project& project, const std::vector<std::string>& paths) {
  InputGatherer gatherer(project);
  for (const std::string& path : paths) gatherer.Add(path);
}

// Needs a non-empty choice.paths for front(); it is only called while a summary shows. The count
// comes from the input list, not the paths: a folder of three files plus one file shows "(+3
// more)".
void ShowSummary(Workspace& ctx) {
  QLineEdit* field = ctx.form.inputField;
  if (field == nullptr) return;
  const std::vector<std::string>& paths = ctx.choice.paths;
  field->setText(QStr(InputSummary(ctx, paths.front(), ctx.project.inputs.size())));
  field->setCursorPosition(0);
  field->setReadOnly(true);
  std::string tip;
  // Lists the first 25 paths, one a line; with 30 paths, "..." follows the 25th.
  for (size_t i = 0; i < paths.size() && i < kTooltipPaths; ++i) tip += (i ? "\n" : "") + paths[i];
  if (paths.size() > kTooltipPaths) tip += "\n...";
  field->setToolTip(QStr(tip));
}

// Any edit of the summary first turns the field into an empty path field, then goes on as
// typed; moving the cursor, selecting and copying leave the summary alone.
class SummaryGuard : public QObject {
 public:
  SummaryGuard(Workspace& ctx, QObject* parent) : QObject(parent), ctx_(ctx) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (ShowsInputSummary(ctx_) && Edits(event)) ForgetInputChoice(ctx_);
    // The event still reaches the field, which is already emptied and editable, so a typed "/"
    // leaves the field as "/".
    return QObject::eventFilter(watched, event);
  }

 private:
  static bool Edits(QEvent* event) {
    if (event->type() == QEvent::InputMethod) {
      // Only text the input method commits counts as an edit; composing does not.
      return !static_cast<QInputMethodEvent*>(event)->commitString().isEmpty();
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Paste is checked before the modifier rule below, since its shortcut uses Ctrl.
    if (key->matches(QKeySequence::Paste)) return true;
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) return true;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString text = key->text();
    // Arrows, Shift+Left and Ctrl+C carry no printable text or carry a modifier, so they leave the
    // summary alone.
    return !text.isEmpty() && text.at(0).isPrint();
  }

  Workspace& ctx_;
};

}  // namespace

std::string InputSummary(const Workspace& ctx, const std::string& first, size_t files) {
  // `files` counts the listed files, and the summary names one and counts the rest: 5 files give
  // 4.
  if (files <= 1) return first;
  return Substitute(Text(ctx, "Desktop", "Input summary"), first, std::to_string(files - 1), {},
                    {});
}

// A single folder leaves choice.paths empty, so only several chosen paths make a summary.
bool ShowsInputSummary(const Workspace& ctx) { return ctx.choice.paths.size() > 1; }

int ChooseInputs(Workspace& ctx, const std::vector<std::string>& paths) {
  std::vector<std::string> taken;
  for (const std::string& path : paths) {
    if (!IsFolder(path) && !IsAcceptedInputFile(path, ctx.project.state)) continue;
    // Duplicates are dropped and the first order is kept.
    if (std::find(taken.begin(), taken.end(), path) == taken.end()) taken.push_back(path);
  }
  // Returns before ForgetInputChoice, so with no usable path nothing changes.
  if (taken.empty()) return 0;

  ForgetInputChoice(ctx);
  const std::string& first = taken.front();
  const bool firstIsFolder = IsFolder(first);
  if (taken.size() == 1 && !firstIsFolder) {
    AddInputFileShown(ctx, first);  // the single-file way, field and output folder included
    return 1;
  }

  // Cleared first, so nothing from the previous choice stays in the list.
  ctx.project.inputs.clear();
  Gather(ctx.project, taken);
  // One folder: its path goes into the editable field, and choice.paths stays empty.
  if (taken.size() == 1) {
    if (ctx.form.inputField != nullptr) ctx.form.inputField->setText(QStr(first));
  } else {
    ctx.choice.paths = taken;
    ShowSummary(ctx);
  }
  OfferOutputFolder(ctx, firstIsFolder ? AsFolder(first) : FolderPart(first));
  return static_cast<int>(taken.size());
}

int AddInputs(Workspace& ctx, const std::vector<std::string>& paths) {
  // The base is the summary's paths or, without a summary, the field's own path when it names a
  // folder or an accepted file.
  std::vector<std::string> all = ctx.choice.paths;
  if (!ShowsInputSummary(ctx) && ctx.form.inputField != nullptr) {
    const std::string typed(TrimBlanks(Utf8(ctx.form.inputField->text())));
    if (IsFolder(typed) || IsAcceptedInputFile(typed, ctx.project.state)) all.push_back(typed);
  }
  std::vector<std::string> named;
  // `named` keeps every accepted path, even one already in `all`, so that naming it again can lift
  // its removed keys.
  for (const std::string& path : paths) {
    if (!IsFolder(path) && !IsAcceptedInputFile(path, ctx.project.state)) continue;
    named.push_back(path);
    if (std::find(all.begin(), all.end(), path) == all.end()) all.push_back(path);
  }
  // What is named again comes back, even when its folder or path is already an input; the
  // rest of what was removed stays out.
  Project gathered;
  // A separate project with the same state shows which keys the named paths give, without touching
  // the real list.
  gathered.state = ctx.project.state;
  Gather(gathered, named);
  int added = 0;
  for (const auto& [key, entry] : gathered.inputs)
    added += ctx.project.inputs.contains(key) ? 0 : 1;
  // Example: naming an already listed b.tga adds 0 keys and returns here with nothing changed.
  if (added == 0) return 0;
  // Moved out first, because ChooseInputs clears choice.removed through ForgetInputChoice.
  std::set<std::string> removed = std::move(ctx.choice.removed);
  for (const auto& [key, entry] : gathered.inputs) removed.erase(key);
  ChooseInputs(ctx, all);
  // Gathering `all` again brings back every removed file; erasing them here keeps them out.
  for (const std::string& key : removed) ctx.project.inputs.erase(key);
  ctx.choice.removed = std::move(removed);
  // ChooseInputs counted before the erase, so the summary is shown again.
  if (ShowsInputSummary(ctx)) ShowSummary(ctx);  // counts what stayed out too
  return added;
}

void RemoveInputs(Workspace& ctx, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    // Only keys that were listed are remembered as removed.
    if (ctx.project.inputs.erase(key) > 0) ctx.choice.removed.insert(key);
  }
  // Removing the last file is the same as clearing, so the field empties too.
  if (ctx.project.inputs.empty()) {
    ClearInputs(ctx);
  } else if (ShowsInputSummary(ctx)) {
    ShowSummary(ctx);
  }
}

void ClearInputs(Workspace& ctx) {
  ForgetInputChoice(ctx);
  ctx.project.inputs.clear();
  if (ctx.form.inputField != nullptr) ctx.form.inputField->clear();
}

void ForgetInputChoice(Workspace& ctx) {
  // Read before the paths are cleared, since it depends on them. Only a summary text is cleared; a
  // typed path stays.
  const bool wasSummary = ShowsInputSummary(ctx);
  ctx.choice.paths.clear();
  ctx.choice.removed.clear();
  QLineEdit* field = ctx.form.inputField;
  if (field == nullptr) return;
  if (wasSummary) field->clear();
  field->setReadOnly(false);
  field->setToolTip({});
}

void TellRefused(Workspace& ctx, const std::vector<std::string>& paths,
                 const std::vector<std::string>& unreadable) {
  // Said where the user looks, not only dropped: a PNG or a mistyped name is easily missed.
  std::vector<std::string> refused;
  for (const std::string& path : paths) {
    // This is the same test ChooseInputs uses, so exactly the paths it drops are named here.
    if (!IsFolder(path) && !IsAcceptedInputFile(path, ctx.project.state)) refused.push_back(path);
  }
  refused.insert(refused.end(), unreadable.begin(), unreadable.end());
  if (refused.empty()) return;
  std::string named = refused.front();
  if (refused.size() > 1) {
    // With three refused, the first is named and "2" more are counted.
    named = Substitute(Text(ctx, "Desktop", "Not taken more"), named,
                       std::to_string(refused.size() - 1), {}, {});
  }
  SetStatus(ctx, Substitute(Text(ctx, "Desktop", "Not taken"), named, {}, {}, {}));
}

void GuardInputSummary(Workspace& ctx) {
  if (ctx.form.inputField != nullptr) {
    // The guard is parented to the field and goes with it; it holds `ctx` by reference for every
    // event the field gets.
    ctx.form.inputField->installEventFilter(new SummaryGuard(ctx, ctx.form.inputField));
  }
}

void RebuildInputList(Workspace& ctx) {
  ProjectState& state = ctx.project.state;
  ctx.project.inputs.clear();
  if (ShowsInputSummary(ctx)) {
    state.currentInputPath = ctx.choice.paths.front();
    // Gathers from the chosen paths again, so files added to a folder since then are listed;
    // removed keys are erased afterwards.
    Gather(ctx.project, ctx.choice.paths);
    for (const std::string& key : ctx.choice.removed) ctx.project.inputs.erase(key);
    ShowSummary(ctx);  // a folder may hold other files by now
    return;
  }
  // The field's text as it is now, so a path typed by hand converts too.
  state.currentInputPath = ctx.form.inputField != nullptr
                               ? std::string(TrimBlanks(Utf8(ctx.form.inputField->text())))
                               : std::string();
  // A file is checked before a folder. A path that is neither, such as a missing one, leaves the
  // list empty.
  if (IsAcceptedInputFile(state.currentInputPath, state)) {
    ctx.project.inputs.emplace(state.currentInputPath, InputEntry{});
  } else if (IsFolder(state.currentInputPath)) {
    Gather(ctx.project, {state.currentInputPath});
    for (const std::string& key : ctx.choice.removed) ctx.project.inputs.erase(key);
  }
}

}  // namespace rondix
