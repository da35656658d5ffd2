#pragma once
// Reading keys from a terminal in raw mode.

#include <string>

namespace korvani {

enum class KeyKind {
  ignored,
  character,
  enter,
  backspace,
  del,
  left,
  right,
  up,
  down,
  home,
  end,
  clear_line,
  cancel,  // Ctrl-C
  escape,
  end_of_input,
  resize,  // the terminal changed size while waiting for a key
};

struct Key {
  KeyKind kind = KeyKind::ignored;
  std::string text;  // one UTF-8 character, for KeyKind::character
};

// The next key typed on `fd`: whole UTF-8 characters, arrow and editing keys, Ctrl-C,
// and Esc told apart from an escape sequence by a short wait.
Key read_key(int fd);

// One byte from `fd`, waiting at most `timeout_ms` (forever when negative); kTimedOut or
// kEnd when none came, kResized when the terminal changed size while waiting for ever.
inline constexpr int kTimedOut = -1;
inline constexpr int kEnd = -2;
inline constexpr int kResized = -3;
int read_byte(int fd, int timeout_ms);

}  // namespace korvani
