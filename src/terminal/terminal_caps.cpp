#include "terminal/terminal_caps.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <string_view>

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
  caps.cursor_control = env.term && !env.term->empty() && *env.term != "dumb";
  caps.unicode = utf8_locale(env);
  return caps;
}

}  // namespace korvani
