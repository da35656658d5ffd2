#pragma once
// The program's one styled-output object. Every line goes through it so that a running
// status indicator can be cleared and redrawn around it (no torn lines).

#include <atomic>
#include <cstdio>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/style.h"

namespace korvani {

// What a console may do, decided once at start-up from what it writes to.
struct ConsoleOptions {
  bool color = false;           // escape sequences for the styles
  bool terminal = false;        // a terminal: it has a width, and a status line shows there
  bool cursor_control = false;  // the cursor may move: the status line animates in place
  bool unicode = true;          // the program's own marks may go beyond ASCII
  int input_fd = -1;            // the terminal typed on, whose echo a status line turns off
  // The width of the terminal the output is meant for, when the console writes it elsewhere
  // first (into memory, for a pager); 0: asked of the terminal written to.
  int columns = 0;
};

class Console {
 public:
  Console(std::FILE* out, ConsoleOptions options);
  // A console without input, Unicode allowed, the cursor controlled on a terminal.
  Console(std::FILE* out, bool color, bool is_terminal)
      : Console(out, {.color = color, .terminal = is_terminal, .cursor_control = is_terminal}) {}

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

  bool color() const { return options_.color; }
  bool is_terminal() const { return options_.terminal; }
  bool cursor_control() const { return options_.cursor_control; }
  bool unicode() const { return options_.unicode; }
  int input_fd() const { return options_.input_fd; }
  std::FILE* stream() const { return out_; }
  // The errno of the first write that failed (EIO when the C library gave none), 0 while none
  // has. A failed write ends nothing: its text is lost and later writes are still tried; the
  // console's owner decides what the failure means.
  int write_error() const { return write_error_.load(); }
  bool writable() const { return write_error() == 0; }
  // Columns of the terminal, or 0 when unknown / not a terminal.
  int width() const;

  // Used by StatusIndicator: the line shown below everything printed, or "" for none. Only
  // with cursor control; otherwise nothing is drawn. The cursor waits at the line's start, so
  // that it can be erased whole however a terminal that narrows rewraps it; when only its
  // first span (the spinner) changes, only that is written again, unless the program was
  // stopped and continued since it was drawn (the stop erased it).
  // With StatusFit::keep_last (a mark, a text and a counter such as " 3/12"), a terminal too
  // narrow for the whole line shortens the text, ended by an ellipsis, and keeps the mark and
  // the counter whole while they fit (narrower still, the text goes first); otherwise the line
  // is cut at its end.
  enum class StatusFit { cut_end, keep_last };
  void set_status_line(std::vector<Span> status, StatusFit fit = StatusFit::cut_end);
  void clear_status_line();
  void redraw_status_line();

 private:
  void erase_status_locked(std::string& out);
  void draw_status_locked(std::string& out);
  // The status as it is to be drawn: printable, and cut so that it never wraps.
  std::vector<Span> fit_status_locked();
  // The text between the mark and the counter shortened into `room` cells, when it must be.
  void shorten_middle(std::vector<Span>& spans, int room) const;
  // Writes only the first span again when nothing else of what is shown would change.
  bool update_status_mark_locked(std::string& out);
  void emit_locked(const std::string& out);

  std::FILE* out_;
  ConsoleOptions options_;
  std::mutex mutex_;
  std::vector<Span> status_;
  StatusFit status_fit_ = StatusFit::cut_end;
  bool status_shown_ = false;
  std::vector<Span> drawn_status_;  // as shown
  unsigned drawn_continues_ = 0;    // continue_count() when it was drawn
  int narrowest_ = 0;               // the terminal's least width while it shows; 0 unknown
  bool cursor_hidden_ = false;
  std::atomic<int> write_error_{0};  // written under mutex_, read without it
};

}  // namespace korvani
