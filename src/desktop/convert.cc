#include "desktop/convert.h"

#include <sys/stat.h>

#include <QComboBox>
#include <QLineEdit>
#include <QVariant>

#include <algorithm>
#include <memory>

#include "desktop/input_choice.h"
#include "desktop/input_selection.h"
#include "desktop/progress_window.h"
#include "desktop/recent_folders.h"
#include "core/formats.h"
#include "core/project.h"
#include "core/text.h"
#include "overlay/linked_steps.h"
#include "run/output_encoding.h"
#include "run/run_checks.h"

namespace rondix {
namespace {

std::string Trimmed(const QString& text) { return std::string(TrimBlanks(Utf8(text))); }

// The extension of the selected output format item, through its item data.
std::string SelectedOutputExtension(const QComboBox* list) {
  if (list == nullptr || list->currentIndex() < 0) return {};
  bool ok = false;
  const int position = list->currentData().toInt(&ok);
  const auto formats = OutputFormatList();
  if (!ok || position < 0 || static_cast<size_t>(position) >= formats.size()) return {};
  return std::string(formats[static_cast<size_t>(position)]);
}

// Runs the checks in order; false after the first failure has been reported.
bool CheckRun(BatchContext& ctx, WatermarkFontHandle& font) {
  const SettingsStore& settings = ctx.settings;
  ProjectState& state = ctx.project.state;
  const std::string stopped = Text(ctx, "Msg", "Conversion is not complete");
  auto fail = [&](const std::string& status, const std::string& warning) {
    SetStatus(ctx, status);
    if (ctx.dialogs.warning) ctx.dialogs.warning(ctx.form.window, warning);
    return false;
  };

  if (ctx.project.inputs.empty()) return fail(stopped, Text(ctx, "Msg", "Empty input files"));

  std::string& folder = state.currentOutputFolder;
  if (folder.empty()) return fail(stopped, Text(ctx, "Msg", "Empty output folder"));
  if (!folder.ends_with('/')) folder += '/';
  if (!IsFolder(folder)) {
    return fail(stopped, Substitute(Text(ctx, "Msg", "Invalid output folder"), folder, {}, {}, {}));
  }

  switch (CheckResize(settings)) {
    case RunProblem::InvalidWidth: return fail(stopped, Text(ctx, "Msg", "Invalid width"));
    case RunProblem::InvalidHeight: return fail(stopped, Text(ctx, "Msg", "Invalid height"));
    default: break;
  }

  // These say "stopped" too, so the status bar does not stay on "Preparing...".
  const std::string& image = settings.Text(setting::kWatermarkImage);
  switch (PrepareWatermark(settings, &LinkedOverlaySteps(), font)) {
    case RunProblem::InvalidFont:
      return fail(stopped, Substitute(Text(ctx, "Msg", "Invalid watermark font"),
                                      settings.Text(setting::kFont), {}, {}, {}));
    case RunProblem::EmptyWatermarkImage:
      return fail(stopped, Text(ctx, "Msg", "Empty watermark image"));
    case RunProblem::InvalidWatermarkImage:
      return fail(stopped,
                  Substitute(Text(ctx, "Msg", "Invalid watermark image"), image, {}, {}, {}));
    default: break;
  }
  return true;
}

}  // namespace

void Convert(BatchContext& ctx) {
  ProjectState& state = ctx.project.state;

  // The run takes the field texts as they are now, so a path typed by hand converts too.
  RebuildInputList(ctx);
  state.currentOutputFolder =
      ctx.form.outputFolders != nullptr ? Trimmed(ctx.form.outputFolders->currentText()) : std::string();
  state.outputExtension = SelectedOutputExtension(ctx.form.outputFormats);

  SetStatus(ctx, Text(ctx, "General", "Preparing"));

  WatermarkFontHandle font = NoWatermarkFont();
  if (!CheckRun(ctx, font)) return;

  PrepareOutputFormat(state.outputExtension, ctx.settings, state);
  AddRecentOutputFolder(ctx.settings, state.currentOutputFolder);
  RebuildOutputFolderList(ctx);

  SetStatus(ctx, Text(ctx, "General", "Converting"));
  {
    ProgressWindow window(ctx, font.get());
    window.Run();
  }
  // The font goes only now, after the worker that drew with it has ended.
  font.reset();
}

}  // namespace rondix
