#include "desktop/convert.h"

#include <sys/stat.h>

#include <QComboBox>
#include <QLineEdit>
#include <QVariant>

#include <algorithm>
#include <memory>
#include <set>

#include "core/formats.h"
#include "core/project.h"
#include "core/text.h"
#include "desktop/input_choice.h"
#include "desktop/input_list_model.h"
#include "desktop/input_selection.h"
#include "desktop/progress_window.h"
#include "desktop/recent_folders.h"
#include "overlay/linked_steps.h"
#include "run/output_encoding.h"
#include "run/run_checks.h"

namespace rondix {
namespace {

std::string Trimmed(const QString& text) { return std::string(TrimBlanks(Utf8(text))); }

// What the warning box says for each failed check: a text of group "Msg", with the value
// it names put in.
enum class Named : uint8_t { Nothing, OutputFolder, Font, WatermarkImage };

struct ProblemWarning {
  RunProblem problem;
  std::string_view key;
  Named named = Named::Nothing;
};

constexpr ProblemWarning kWarnings[] = {
    {RunProblem::NoInputFiles, "Empty input files"},
    {RunProblem::NoOutputFolder, "Empty output folder"},
    {RunProblem::InvalidOutputFolder, "Invalid output folder", Named::OutputFolder},
    {RunProblem::InvalidWidth, "Invalid width"},
    {RunProblem::InvalidHeight, "Invalid height"},
    {RunProblem::InvalidFont, "Invalid watermark font", Named::Font},
    {RunProblem::EmptyWatermarkImage, "Empty watermark image"},
    {RunProblem::InvalidWatermarkImage, "Invalid watermark image", Named::WatermarkImage},
};

// The checks of a desktop run, in order: the first problem, or None.
RunProblem CheckRun(Workspace& ctx, WatermarkFontHandle& font) {
  std::string& folder = ctx.project.state.currentOutputFolder;
  if (const RunProblem p = CheckInputFiles(ctx.project.inputs); p != RunProblem::None) return p;
  if (const RunProblem p = CheckOutputFolderGiven(folder); p != RunProblem::None) return p;
  if (!folder.ends_with('/')) folder += '/';
  if (const RunProblem p = CheckOutputFolderExists(folder); p != RunProblem::None) return p;
  if (const RunProblem p = CheckResize(ctx.settings); p != RunProblem::None) return p;
  return PrepareWatermark(ctx.settings, &LinkedOverlaySteps(), font);
}

// Every failure says "stopped" in the status bar too, so it does not stay on "Preparing...".
void Warn(Workspace& ctx, RunProblem problem) {
  SetStatus(ctx, Text(ctx, "Msg", "Conversion is not complete"));
  const std::string warning = ProblemWarningText(ctx, problem, ctx.settings);
  if (warning.empty() || !ctx.dialogs.warning) return;
  ctx.dialogs.warning(ctx.form.window, warning);
}

}  // namespace

std::string SelectedOutputExtension(const QComboBox* list) {
  if (list == nullptr || list->currentIndex() < 0) return {};
  bool ok = false;
  const int position = list->currentData().toInt(&ok);
  const auto formats = OutputFormatList();
  if (!ok || position < 0 || static_cast<size_t>(position) >= formats.size()) return {};
  return std::string(formats[static_cast<size_t>(position)]);
}

std::string ProblemWarningText(const Workspace& ctx, RunProblem problem,
                               const SettingsStore& settings) {
  const auto words = std::find_if(std::begin(kWarnings), std::end(kWarnings),
                                  [&](const ProblemWarning& w) { return w.problem == problem; });
  if (words == std::end(kWarnings)) return {};
  std::string named;
  switch (words->named) {
    case Named::OutputFolder: named = ctx.project.state.currentOutputFolder; break;
    case Named::Font: named = settings.Text(setting::kFont); break;
    case Named::WatermarkImage: named = settings.Text(setting::kWatermarkImage); break;
    case Named::Nothing: break;
  }
  std::string warning = Text(ctx, "Msg", words->key);
  if (words->named != Named::Nothing) warning = Substitute(warning, named, {}, {}, {});
  return warning;
}

void Convert(Workspace& ctx) {
  ProjectState& state = ctx.project.state;

  // The run takes the field texts as they are now, so a path typed by hand converts too.
  RebuildInputList(ctx);
  if (ctx.form.inputList != nullptr) ctx.form.inputList->Refresh(ctx.project.inputs);
  // Retry Failed runs a part of the list; the whole list comes back after the run.
  InputList whole;
  const std::set<std::string> only = std::move(ctx.runOnly);
  ctx.runOnly.clear();
  if (!only.empty()) {
    whole = ctx.project.inputs;
    std::erase_if(ctx.project.inputs,
                  [&](const auto& input) { return !only.contains(input.first); });
  }
  struct Restore {
    Project& project;
    InputList& whole;
    ~Restore() {
      if (!whole.empty()) project.inputs = std::move(whole);
    }
  } restore{ctx.project, whole};
  state.currentOutputFolder = ctx.form.outputFolders != nullptr
                                  ? Trimmed(ctx.form.outputFolders->currentText())
                                  : std::string();
  state.outputExtension = SelectedOutputExtension(ctx.form.outputFormats);

  SetStatus(ctx, Text(ctx, "General", "Preparing"));

  WatermarkFontHandle font = NoWatermarkFont();
  if (const RunProblem problem = CheckRun(ctx, font); problem != RunProblem::None) {
    Warn(ctx, problem);
    return;
  }

  AddRecentOutputFolder(ctx.settings, state.currentOutputFolder);
  RebuildOutputFolderList(ctx);

  SetStatus(ctx, Text(ctx, "General", "Converting"));
  if (ctx.form.inputList != nullptr) {
    for (const auto& [key, entry] : ctx.project.inputs)
      ctx.form.inputList->SetStatus(key, InputStatus::Waiting);
  }
  {
    ProgressWindow window(ctx, font.get());
    window.Run();
  }
  // The font goes only now, after the worker that drew with it has ended.
  font.reset();
}

}  // namespace rondix
