#pragma once
// What the user's terminal can do, decided once at start-up.

#include <optional>
#include <string>
#include <string_view>

namespace korvani {

struct TerminalCaps {
  bool stdin_tty = false;
  bool stdout_tty = false;
  bool stderr_tty = false;
  bool stdout_color = false;    // escape sequences allowed on standard output
  bool stderr_color = false;    // ... and on standard error
  bool cursor_control = false;  // TERM names a terminal that is not "dumb": the cursor may move
  bool unicode = false;         // the locale's character set is UTF-8
  int stdout_rows = 0;          // the size of the terminal on standard output; 0 when unknown
  int stdout_columns = 0;
};

// Colour only on a terminal, with NO_COLOR unset (or empty) and TERM not "dumb".
// `no_color` and `term` are the variables' values, nullptr when unset.
bool color_allowed(bool is_tty, const char* no_color, const char* term);

// What the environment says of the terminal: each variable's value, no value when unset.
struct TerminalEnvironment {
  std::optional<std::string> no_color;
  std::optional<std::string> term;
  std::optional<std::string> lc_all;
  std::optional<std::string> lc_ctype;
  std::optional<std::string> lang;
};

// True when the locale these variables choose (the first set of LC_ALL, LC_CTYPE and LANG)
// names the UTF-8 character set; the C locale of no variable at all does not.
bool utf8_locale(const TerminalEnvironment& env);

// The width a drawing (the report's chart) is made for when it goes where `columns` columns
// show: them, or kDrawingWidth when they are unknown, as they are anywhere but on a terminal.
inline constexpr int kDrawingWidth = 80;
int drawing_width(int columns);

// The columns of the terminal open on `fd`, 0 when it is none or does not say.
int terminal_columns(int fd);

// Reads isatty() of the three standard streams and the size of standard output's terminal;
// the environment comes from the caller.
TerminalCaps detect_terminal(const TerminalEnvironment& env);

// Whether `text`, written to standard output's terminal as `caps` saw it, leaves no room on
// its screen for the prompt below it: its lines, each taking the rows its printable cells
// wrap into (escape sequences take none), number at least the terminal's rows. False when
// standard output is no terminal or its size is unknown.
bool taller_than_terminal(const TerminalCaps& caps, std::string_view text);

}  // namespace korvani
