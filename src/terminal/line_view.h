#pragma once
// What a line editor shows of its line, and the few bytes that bring the terminal from what
// it showed to what it shows now.

#include <cstddef>
#include <string>
#include <vector>

namespace korvani {

// The part of a line that fits on the screen with the cursor in view.
struct VisibleWindow {
  std::size_t first = 0;       // the first character shown
  std::size_t count = 0;       // how many are shown
  int cells_after_cursor = 0;  // from the cursor to the end of what is shown
};

// `widths` are the cells of each character of a line, `cursor` an index into it (0 to its
// size), `room` the cells free for it, `first` where the window began before. A line wider
// than the room scrolls sideways so that it never wraps. The window stays while the cursor
// is in it; once the cursor leaves it, it jumps to put the cursor half a room from its left
// edge, so that typing at the end of a long line scrolls once every half a room, not at
// every key. A line that fits is shown whole.
VisibleWindow visible_window(const std::vector<int>& widths, std::size_t cursor, int room,
                             std::size_t first = 0);

// What stands after the question: each character as drawn, the cells each takes, and the
// cells from the first to the cursor.
struct ShownLine {
  std::vector<std::string> chars;
  std::vector<int> widths;
  int cursor = 0;
};

// The bytes that turn `before`, as the terminal shows it, into `after`: the cursor moved to
// the first character that differs, the characters from there on, an erase of what is left
// of a longer `before`, and the cursor moved to its place. Only a cursor movement when the
// characters are the same; nothing when nothing changed.
std::string redraw_line(const ShownLine& before, const ShownLine& after);

}  // namespace korvani
