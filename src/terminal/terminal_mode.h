#pragma once
// Scoped changes to the terminal that are undone on every exit path, signals included.

#include <termios.h>

#include "terminal/console.h"
#include "terminal/escapes.h"
#include "terminal/interrupt.h"

namespace korvani {

// The terminal in another mode for as long as this lives: raw (keys one by one, no echo,
// no signals from Ctrl-C) for the interactive prompts, or only without echo for a password
// read as a line. Both modes are also handed to the signal handlers, so a signal that ends
// the program restores the saved one too, and a stop restores it until the program continues.
class TerminalMode {
 public:
  // raw: keys one by one for the prompts; no_echo: a password read as a line (the Enter still
  // moves to a new line); silent: nothing echoed at all while a status line runs.
  enum Kind { raw, no_echo, silent };

  TerminalMode(int fd, Kind kind) : fd_(fd) {
    if (tcgetattr(fd_, &saved_) != 0) return;
    termios changed = saved_;
    if (kind == raw) {
      changed.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
      changed.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
      changed.c_cc[VMIN] = 1;
      changed.c_cc[VTIME] = 0;
    } else if (kind == no_echo) {
      changed.c_lflag &= ~static_cast<tcflag_t>(ECHO);
      changed.c_lflag |= ECHONL;  // the Enter that ends the line still moves to a new line
    } else {
      changed.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    }
    remember_terminal_mode(fd_, saved_, changed);
    // TCSANOW, not TCSAFLUSH: keys typed ahead of the prompt are kept.
    active_ = tcsetattr(fd_, TCSANOW, &changed) == 0;
    if (!active_) forget_terminal_mode();
  }
  ~TerminalMode() {
    if (!active_) return;
    tcsetattr(fd_, TCSANOW, &saved_);
    forget_terminal_mode();
  }
  TerminalMode(const TerminalMode&) = delete;
  TerminalMode& operator=(const TerminalMode&) = delete;

  bool active() const { return active_; }

 private:
  int fd_;
  termios saved_{};
  bool active_ = false;
};

// The cursor hidden for as long as this lives. Registered like a status line, so that a
// signal handler erases the line the cursor is on and shows the cursor again.
class HiddenCursor {
 public:
  explicit HiddenCursor(Console& console) : console_(console) {
    set_status_line_visible(fileno(console_.stream()), true);
    console_.write_raw(escape::kHideCursor);
  }
  ~HiddenCursor() {
    console_.write_raw(escape::kShowCursor);
    set_status_line_visible(fileno(console_.stream()), false);
  }
  HiddenCursor(const HiddenCursor&) = delete;
  HiddenCursor& operator=(const HiddenCursor&) = delete;

 private:
  Console& console_;
};

}  // namespace korvani
