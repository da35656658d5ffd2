#pragma once
// The program's one styled-output object. Every line goes through it so that a running
// status indicator can be cleared and redrawn around it (no torn lines).

#include <cstdio>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/style.h"

namespace korvani {

class Console {
 public:
  // `out` is where lines go; `color` allows escape sequences; `is_terminal` allows
  // animation and cursor control. Output into a pipe whose reader has gone ends the program
  // quietly with status 0. Any other failed write ends it with `failed_write_status`, after
  // "korvani: cannot write the report: {reason}" on standard error; without a status, such
  // failures are ignored (for messages, which must not stop the work they describe).
  Console(std::FILE* out, bool color, bool is_terminal,
          std::optional<int> failed_write_status = std::nullopt);

  // Prints one line made of `spans` and a newline. Control characters inside the
  // spans' text are made visible, so text from the service cannot drive the terminal.
  void print(const std::vector<Span>& spans);
  void print(std::initializer_list<Span> spans);
  // Prints several lines at once (a table, a JSON document).
  void print_lines(const std::vector<std::vector<Span>>& lines);

  // `spans` as the bytes print() would write for them, without the newline: text made
  // printable, escape sequences only when color() is on.
  std::string render(const std::vector<Span>& spans) const;
  // Writes `bytes` as they are and flushes (the interactive prompts' cursor control).
  void write_raw(std::string_view bytes);

  bool color() const { return color_; }
  bool is_terminal() const { return is_terminal_; }
  std::FILE* stream() const { return out_; }
  // Columns of the terminal, or 0 when unknown / not a terminal.
  int width() const;

  // Used by StatusIndicator: the line shown below everything printed, or "" for none.
  void set_status_line(std::vector<Span> status);
  void clear_status_line();
  void redraw_status_line();

 private:
  void erase_status_locked(std::string& out);
  void draw_status_locked(std::string& out);
  void emit_locked(const std::string& out);

  std::FILE* out_;
  bool color_;
  bool is_terminal_;
  std::optional<int> failed_write_status_;
  std::mutex mutex_;
  std::vector<Span> status_;
  bool status_shown_ = false;
  bool cursor_hidden_ = false;
};

}  // namespace korvani
