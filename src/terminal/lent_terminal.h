#pragma once
// The controlling terminal lent to a command the program runs, so that the command can ask
// the user there (a password manager's unlock prompt).

#include <termios.h>

namespace korvani {

class LentTerminal {
 public:
  // Takes the controlling terminal when this process's group is its foreground, else holds
  // none. What is typed is no longer echoed (the command asks for a secret; a line end still
  // shows) until the terminal is given back.
  LentTerminal();
  ~LentTerminal();  // gives it back
  LentTerminal(const LentTerminal&) = delete;
  LentTerminal& operator=(const LentTerminal&) = delete;

  // The terminal (close-on-exec), for the command's standard input and for its process group
  // to become the foreground; -1 when none is held.
  int fd() const { return fd_; }

  // Makes this process's group the foreground again, restores the mode and drops what was
  // typed and not read, so that none of it reaches the program's own prompts.
  void give_back();

 private:
  int fd_ = -1;
  termios saved_{};
};

}  // namespace korvani
