// The desktop Convert command: takes the input file, the output folder and the format from
// the main window, checks them (the first problem is shown in a warning box), records the
// output folder among the recent ones and runs the progress window.
#pragma once
#include <string>

#include "desktop/workspace.h"
#include "run/run_checks.h"

namespace rondix {

// Returns when a check has failed or the progress window has closed.
void Convert(Workspace& ctx);

// The extension of the format selected in the main window's list; empty for none.
std::string SelectedOutputExtension(const QComboBox* list);

// What the warning box says when the run cannot start for `problem`, with `settings` as the
// run would take them; empty for a problem the desktop does not check.
std::string ProblemWarningText(const Workspace& ctx, RunProblem problem,
                               const SettingsStore& settings);

}  // namespace rondix
