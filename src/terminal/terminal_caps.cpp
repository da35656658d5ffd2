/*
 * Combines isatty, the window-size ioctl and the caller's environment values into one
 * TerminalCaps, from which taller_than_terminal works out how many screen rows a text fills.
 * Colour is decided separately for each output stream, while cursor control and Unicode follow
 * from the environment alone. The size is a snapshot: a window resized after detect_terminal
 * leaves the caps unchanged.
 */
#include "terminal/terminal_caps.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <string_view>

#include "terminal/cell_width.h"
#include "util/text.h"

namespace korvani {

bool color_allowed(bool is_tty, const char* no_color, const char* term) {
  if (!is_tty) return false;
  if (no_color != nullptr && *no_color != '\0') return false;  // https://no-color.org
  if (term != nullptr && std::string_view(term) == "dumb") return false;
  return true;
}

bool utf8_locale(const TerminalEnvironment& env) {
  for (const auto* variable : {&env.lc_all, &env.lc_ctype, &env.lang}) {
    // An empty variable counts as unset, and the first non-empty one decides alone: LC_ALL=C gives
    // false even with LANG=en_US.UTF-8.
    if (!*variable || (*variable)->empty()) continue;
    const std::string name = ascii_lower(**variable);
    return name.find("utf-8") != std::string::npos || name.find("utf8") != std::string::npos;
  }
  return false;
}

int drawing_width(int columns) { return columns > 0 ? columns : kDrawingWidth; }

int terminal_columns(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

TerminalCaps detect_terminal(const TerminalEnvironment& env) {
  TerminalCaps caps;
  caps.stdin_tty = isatty(STDIN_FILENO) == 1;
  caps.stdout_tty = isatty(STDOUT_FILENO) == 1;
  caps.stderr_tty = isatty(STDERR_FILENO) == 1;
  const char* no_color = env.no_color ? env.no_color->c_str() : nullptr;
  const char* term = env.term ? env.term->c_str() : nullptr;
  caps.stdout_color = color_allowed(caps.stdout_tty, no_color, term);
  caps.stderr_color = color_allowed(caps.stderr_tty, no_color, term);
  // Stricter than color_allowed: an unset or empty TERM permits colour but not cursor movement.
  caps.cursor_control = env.term && !env.term->empty() && *env.term != "dumb";
  caps.unicode = utf8_locale(env);
  winsize size{};
  if (caps.stdout_tty && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) {
    caps.stdout_rows = size.ws_row;
    caps.stdout_columns = size.ws_col;
  }
  return caps;
}

namespace {

// `line` without its escape sequences (CSI ones such as colours, ESC and one byte otherwise).
std::string without_escapes(std::string_view line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\x1b') {
      out += line[i];
      continue;
    }
    if (i + 1 < line.size() && line[i + 1] == '[') {
      // Skips to the final byte (0x40 to 0x7e), which the for loop's own step then passes: the "m"
      // of ESC[1;32m. An unfinished sequence drops the rest of the line.
      i += 2;
      while (i < line.size() && (line[i] < 0x40 || line[i] > 0x7e)) ++i;
    } else {
      ++i;
    }
  }
  return out;
}

}  // namespace

bool taller_than_terminal(const TerminalCaps& caps, std::string_view text) {
  if (!caps.stdout_tty || caps.stdout_rows <= 0 || caps.stdout_columns <= 0) return false;
  long rows = 0;
  while (!text.empty() && rows < caps.stdout_rows) {
    const auto end = text.find('\n');
    const int cells = display_width(without_escapes(text.substr(0, end)));
    // Rounds up, so 81 cells in 80 columns take (81 + 79) / 80 = 2 rows; an empty line still takes
    // one.
    rows += cells == 0 ? 1 : (cells + caps.stdout_columns - 1) / caps.stdout_columns;
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  return rows >= caps.stdout_rows;
}

}  // namespace korvani
