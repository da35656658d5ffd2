#pragma once
// Editing one line of text on a terminal in raw mode, for the text and password prompts.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/console.h"
#include "terminal/keys.h"

namespace korvani {

// The most characters a line takes; keys past it are refused.
inline constexpr std::size_t kLineLimit = 4096;

// A line being edited: whole characters as typed, each as it is shown (made printable, or
// "*" for a secret) and the cells it takes, and the cursor as an index into them.
class EditedLine {
 public:
  // Starts as `text`, the cursor at its end.
  EditedLine(std::string_view text, bool secret);

  // Applies an editing key: a character, Backspace, Delete, the arrows, Home/End, Ctrl-U.
  // False when a character was refused because the line is full.
  bool apply(const Key& key);

  std::string text() const;
  std::size_t size() const { return chars_.size(); }
  std::size_t cursor() const { return cursor_; }
  const std::vector<std::string>& shown() const { return shown_; }
  const std::vector<int>& widths() const { return widths_; }

 private:
  void insert(std::string c);
  void erase(std::size_t at);

  bool secret_;
  std::vector<std::string> chars_;
  std::vector<std::string> shown_;
  std::vector<int> widths_;
  std::size_t cursor_ = 0;
};

// Reads one line from `keys`, a terminal already in raw mode, drawn after the question on
// `console`, starting from `default_value` (an empty answer gives it too). Editing keys: the
// arrows, Home/End (and Ctrl-A/E/B/F), Backspace, Delete, Ctrl-U. `secret` shows "*" for each
// character. At most kLineLimit characters: more are refused, with one ring of the bell for a
// run of them. Keys that come together (a paste) are drawn once, and only what changed is
// written. No value when the user cancels (Ctrl-C, end of input).
std::optional<std::string> edit_line(KeyReader& keys, Console& console, std::string_view question,
                                     std::string_view default_value, bool secret);

}  // namespace korvani
