#pragma once
// Editing one line of text on a terminal in raw mode, for the text and password prompts.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/console.h"

namespace korvani {

// The part of a line that fits on the screen with the cursor in view.
struct VisibleWindow {
  std::size_t first = 0;       // the first character shown
  std::size_t count = 0;       // how many are shown
  int cells_after_cursor = 0;  // from the cursor to the end of what is shown
};

// `widths` are the cells of each character of a line, `cursor` an index into it (0 to its
// size), `room` the cells free for it. A line wider than the room scrolls sideways so that it
// never wraps: the window starts as far left as keeps the cursor in view.
VisibleWindow visible_window(const std::vector<int>& widths, std::size_t cursor, int room);

// Reads one line from `in_fd`, a terminal already in raw mode, drawn after the question on
// `console`, starting from `default_value` (an empty answer gives it too). Editing keys: the
// arrows, Home/End (and Ctrl-A/E/B/F), Backspace, Delete, Ctrl-U. `secret` shows "*" for each
// character. No value when the user cancels (Ctrl-C, end of input).
std::optional<std::string> edit_line(int in_fd, Console& console, std::string_view question,
                                     std::string_view default_value, bool secret);

}  // namespace korvani
