/*
 * Builds the standard ConsoleIo from platform console calls. It sets the status-line callable only
 * when standard error is a terminal and leaves it empty otherwise.
 */
#include "cli/console_io.h"

#include "platform/console.h"

namespace rondix {

ConsoleIo StandardConsole() {
  ConsoleIo io{
      [](const std::string& line) { PrintLine(line); },
      [](const std::string& title) { SetConsoleTitle(title); },
      [] { WaitForKey(); },
      [](const std::string& line) { PrintLine(stderr, line); },
      {},
  };
  if (IsTerminal(stderr))
    io.showStatus = [](const std::string& text) { ShowStatusLine(stderr, text); };
  return io;
}

}  // namespace rondix
