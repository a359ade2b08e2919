// Drop-downs, spinners and sliders on scrolling pages take the mouse wheel only once they
// have the focus: a wheel turned over one on the way down the page scrolls the page and
// leaves the setting alone.
#pragma once

class QWidget;

namespace rondix {

// Applies to every such control below `root` now (call it once the controls exist).
void TakeWheelOnlyWhenFocused(QWidget* root);

}  // namespace rondix
