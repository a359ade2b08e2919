// The console as the front end uses it: print a line, set the title, wait for a key.
// Kept as three callables so the front end can be driven and observed in-process.
#pragma once
#include <functional>
#include <string>

namespace rondix {

struct ConsoleIo {
  std::function<void(const std::string&)> printLine;
  std::function<void(const std::string&)> setTitle;
  std::function<void()> waitForKey;
  std::function<void(const std::string&)> printError;  // one line on standard error
  // Replaces the self-updating status line ("" clears it); empty where there is none.
  std::function<void(const std::string&)> showStatus;
};

// Standard output, the terminal title (only on a terminal), standard input, and standard
// error, whose status line exists only when it is a terminal.
ConsoleIo StandardConsole();

}  // namespace rondix
