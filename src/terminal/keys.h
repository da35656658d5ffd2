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
  resize,     // the terminal changed size while waiting for a key
  suspend,    // Ctrl-Z
  continued,  // the program was stopped and continued while waiting: what it drew is gone
};

struct Key {
  KeyKind kind = KeyKind::ignored;
  std::string text;  // one UTF-8 character, for KeyKind::character
};

// The keys typed on one terminal, read in large blocks so that a paste costs a few reads
// rather than one a byte. What is read past one prompt's end is kept for the next.
class KeyReader {
 public:
  explicit KeyReader(int fd) : fd_(fd) {}

  // The next key: whole UTF-8 characters, arrow and editing keys, Ctrl-C, Ctrl-Z, and Esc told
  // apart from an escape sequence by a short wait. A Ctrl-C anywhere in what has arrived comes
  // before everything queued ahead of it, which is dropped.
  Key next();
  // True when keys are waiting: read and not yet taken, or still in the terminal. Keys that
  // come together (a paste) are all waiting until the last is taken.
  bool has_pending() const;
  // Drops whatever has been read and not yet taken.
  void discard();

 private:
  // One byte, waiting at most `timeout_ms` (forever when negative); kTimedOut or kEnd when
  // none came, kResized or kContinued when the terminal changed size or the program was
  // continued while waiting for ever.
  static constexpr int kTimedOut = -1;
  static constexpr int kEnd = -2;
  static constexpr int kResized = -3;
  static constexpr int kContinued = -4;
  int byte(int timeout_ms);
  // Reads what the terminal has, after waiting as byte() does; one of its codes when nothing
  // came, else 0.
  int fill(int timeout_ms);
  Key escape_key();

  int fd_;
  std::string buffer_;
  std::size_t pos_ = 0;
};

}  // namespace korvani
