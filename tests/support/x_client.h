// What another program on the same X display does to a window: closes it as its close box
// does, or drops data on it by the drag-and-drop protocol (XDND) as a file manager does.
// Each call opens a connection of its own, so it can run on a thread beside the toolkit's
// event loop that receives it.
#pragma once
#include <cstdint>
#include <string>

namespace rondix::fixture {

// Sends `window` what the window manager sends it when its close box is clicked
// (WM_DELETE_WINDOW). False when the display cannot be opened.
bool ClickCloseBox(const std::string& display, uint32_t window);

struct DropOutcome {
  bool accepted = false;   // the target's status answer took the drop
  bool dataTaken = false;  // the target asked for the data
  bool finished = false;   // the target said it was done
};

// Drags data of type `mimeType` onto `window` at (x, y) on the root window and drops it:
// enter, position, drop, then answers the target's request for the data with `data` and
// waits for its finish message. Returns when the target has finished or refused.
DropOutcome DropData(const std::string& display, uint32_t window, int x, int y,
                     const std::string& mimeType, const std::string& data);

}  // namespace rondix::fixture
