/*
 * Checks the two calculations behind drawing an edited line, both without a terminal.
 * visible_window picks which characters fit in the room given, starting from where the window
 * stood before; redraw_line compares two drawn states and returns the bytes that turn one into the
 * other. Widths are in cells and may be 2 or 0, so character indexes and cell positions can
 * differ.
 */
#include "terminal/line_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvani {
namespace {

TEST(VisibleWindow, ScrollsSidewaysToKeepTheCursorInView) {
  struct Case {
    const char* name;
    std::vector<int> widths;
    // An index into widths; equal to their number when the cursor stands after the last character.
    std::size_t cursor;
    int room;
    // Where the window began before this call. It may lie past the end of a line that has since
    // become shorter, as with 6 for three characters.
    std::size_t first_before;
    // The result expected; cells_after_cursor counts from the cursor to the window's end, the
    // character under the cursor included.
    VisibleWindow window;
  };
  const std::vector<int> ten(10, 1);
  // Half a room in, for a room of 4, means two cells before the cursor: cursor 10 gives first 8, 6
  // gives 4 and 3 gives 1. With widths of 2 and a room of 3, only one character fits and the third
  // cell stays empty.
  const Case cases[] = {
      {.name = "a short line shows whole",
       .widths = {1, 1, 1},
       .cursor = 1,
       .room = 10,
       .first_before = 0,
       .window = {.first = 0, .count = 3, .cells_after_cursor = 2}},
      {.name = "a line that fits again shows whole",
       .widths = {1, 1, 1},
       .cursor = 3,
       .room = 10,
       .first_before = 6,
       .window = {.first = 0, .count = 3, .cells_after_cursor = 0}},
      {.name = "the cursor past the right edge lands half a room in",
       .widths = ten,
       .cursor = 10,
       .room = 4,
       .first_before = 0,
       .window = {.first = 8, .count = 2, .cells_after_cursor = 0}},
      {.name = "the cursor at the start of a long line",
       .widths = ten,
       .cursor = 0,
       .room = 4,
       .first_before = 0,
       .window = {.first = 0, .count = 4, .cells_after_cursor = 4}},
      {.name = "the cursor in the middle",
       .widths = ten,
       .cursor = 6,
       .room = 4,
       .first_before = 0,
       .window = {.first = 4, .count = 4, .cells_after_cursor = 2}},
      {.name = "the window stays while the cursor is in it",
       .widths = ten,
       .cursor = 9,
       .room = 4,
       .first_before = 6,
       .window = {.first = 6, .count = 4, .cells_after_cursor = 1}},
      {.name = "the cursor past the left edge lands half a room in",
       .widths = ten,
       .cursor = 3,
       .room = 4,
       .first_before = 6,
       .window = {.first = 1, .count = 4, .cells_after_cursor = 2}},
      {.name = "a wide character never split",
       .widths = {2, 2, 2},
       .cursor = 3,
       .room = 3,
       .first_before = 0,
       .window = {.first = 2, .count = 1, .cells_after_cursor = 0}},
      {.name = "an empty line",
       .widths = {},
       .cursor = 0,
       .room = 5,
       .first_before = 0,
       .window = {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const VisibleWindow window = visible_window(c.widths, c.cursor, c.room, c.first_before);
    EXPECT_EQ(window.first, c.window.first);
    EXPECT_EQ(window.count, c.window.count);
    EXPECT_EQ(window.cells_after_cursor, c.window.cells_after_cursor);
  }
}

// A line of single-cell characters, the cursor `cursor` cells in.
ShownLine shown(const std::string& text, int cursor) {
  ShownLine line;
  // Goes byte by byte, so the text must be ASCII; the accent below is added by hand for that
  // reason.
  for (char c : text) {
    line.chars.emplace_back(1, c);
    line.widths.push_back(1);
  }
  line.cursor = cursor;
  return line;
}

TEST(RedrawLine, WritesOnlyWhatChanged) {
  // The mark is an entry of its own with width 0, so the cursor stays 2 cells in.
  ShownLine accented = shown("ne", 2);
  accented.chars.push_back("\xcc\x81");  // a combining acute accent on the "e"
  accented.widths.push_back(0);
  struct Case {
    const char* name;
    ShownLine before;
    ShownLine after;
    std::string bytes;
  };
  // The bytes start from where the old state left the cursor: \x1b[nD moves it n cells left,
  // \x1b[nC right, and \x1b[K erases to the end of the row. For Backspace in the middle, the
  // cursor goes from 2 to 1, "cd" takes it to 3, the leftover "d" is erased, and two cells back
  // end at 1. A mark has no cell of its own, so its base is written again with it.
  const Case cases[] = {
      {"a character typed at the end", shown("abc", 3), shown("abcd", 4), "d"},
      {"a character typed in the middle: it and what follows, then back", shown("abcd", 2),
       shown("abXcd", 3), "Xcd\x1b[2D"},
      {"Backspace at the end", shown("abcd", 4), shown("abc", 3), "\x1b[1D\x1b[K"},
      {"Backspace in the middle", shown("abcd", 2), shown("acd", 1), "\x1b[1Dcd\x1b[K\x1b[2D"},
      {"the cursor moved left", shown("abcd", 4), shown("abcd", 1), "\x1b[3D"},
      {"the cursor moved right", shown("abcd", 0), shown("abcd", 2), "\x1b[2C"},
      {"nothing changed", shown("abcd", 2), shown("abcd", 2), ""},
      {"a line scrolled sideways is drawn whole", shown("abcd", 4), shown("cdef", 3),
       "\x1b[4Dcdef\x1b[1D"},
      {"the first drawing", ShownLine{}, shown("ab", 1), "ab\x1b[1D"},
      {"a mark added draws its cell again", shown("ne", 2), accented, "\x1b[1De\xcc\x81"},
      {"a mark taken away draws its cell again", accented, shown("ne", 2), "\x1b[1De"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(redraw_line(c.before, c.after), c.bytes);
  }
}

}  // namespace
}  // namespace korvani
