#pragma once
// Comparing terminal modes, to tell that a program put its terminal back as it found it.

#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

namespace korvani::test {

inline bool same_mode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// The mode a new terminal starts in, which is the mode a program started on one finds: read
// from a terminal of our own, as the program may have changed its own before we look.
inline termios fresh_terminal_mode() {
  termios mode{};
  int master = -1;
  int slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
    tcgetattr(slave, &mode);
    close(slave);
    close(master);
  }
  return mode;
}

}  // namespace korvani::test
