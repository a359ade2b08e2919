/*
 * Writes to the console through stdio: whole lines, a title escape and a redrawn status line, each
 * stripped of control characters where needed and flushed at once, plus a wait for a single byte
 * that briefly takes a terminal out of line mode and restores it.
 */
#include "platform/console.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace rondix {

// The newline is written even when the text failed and the flush always runs; any one failure
// makes the result false.
bool PrintLine(std::FILE* out, std::string_view text) {
  bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  ok = std::fputc('\n', out) != EOF && ok;
  return std::fflush(out) == 0 && ok;
}

bool PrintLine(std::string_view text) { return PrintLine(stdout, text); }

std::string TitleEscape(std::string_view title) {
  // OSC 0 sets the terminal's icon name and window title; the BEL appended below ends it.
  std::string out = "\033]0;";
  for (char c : title) {
    auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass, so UTF-8 survives; C0 controls and DEL could end the escape early
    // or start another.
    if (u < 0x20 || u == 0x7F) continue;
    out += c;
  }
  out += '\a';
  return out;
}

bool SetConsoleTitle(std::FILE* out, std::string_view title) {
  if (!isatty(fileno(out))) return false;
  std::string escape = TitleEscape(title);
  bool ok = std::fwrite(escape.data(), 1, escape.size(), out) == escape.size();
  return std::fflush(out) == 0 && ok;
}

bool SetConsoleTitle(std::string_view title) { return SetConsoleTitle(stdout, title); }

bool IsTerminal(std::FILE* out) { return isatty(fileno(out)) == 1; }

void ShowStatusLine(std::FILE* out, std::string_view text) {
  // "\r" returns to the line's start, and ESC [ K then erases whatever the old line left past the
  // new text.
  std::string line = "\r";
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7F) line += c;
  }
  line += "\033[K";
  std::fwrite(line.data(), 1, line.size(), out);
  std::fflush(out);
}

void WaitForKey(int fd) {
  termios saved{};
  // Settings are changed only on a terminal whose settings could be read, so pipes and files are
  // read as they are.
  bool terminal = isatty(fd) && tcgetattr(fd, &saved) == 0;
  if (terminal) {
    // One key press, not a whole line, and without echoing it.
    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    // VMIN 1 with VTIME 0 makes read return as soon as one byte arrives, with no timeout.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &raw);
  }
  char byte = 0;
  ssize_t n;
  // Retried when a signal interrupts the read; end of input or any other error ends the wait.
  do {
    n = read(fd, &byte, 1);
  } while (n < 0 && errno == EINTR);
  if (terminal) tcsetattr(fd, TCSANOW, &saved);
}

void WaitForKey() { WaitForKey(STDIN_FILENO); }

}  // namespace rondix
