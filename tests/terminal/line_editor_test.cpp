#include "terminal/line_editor.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvani {
namespace {

TEST(VisibleWindow, ScrollsSidewaysToKeepTheCursorInView) {
  struct Case {
    const char* name;
    std::vector<int> widths;
    std::size_t cursor;
    int room;
    VisibleWindow window;
  };
  const std::vector<int> ten(10, 1);
  const Case cases[] = {
      {.name = "a short line shows whole",
       .widths = {1, 1, 1},
       .cursor = 1,
       .room = 10,
       .window = {.first = 0, .count = 3, .cells_after_cursor = 2}},
      {.name = "the cursor at the end of a long line",
       .widths = ten,
       .cursor = 10,
       .room = 4,
       .window = {.first = 6, .count = 4, .cells_after_cursor = 0}},
      {.name = "the cursor at the start of a long line",
       .widths = ten,
       .cursor = 0,
       .room = 4,
       .window = {.first = 0, .count = 4, .cells_after_cursor = 4}},
      {.name = "the cursor in the middle",
       .widths = ten,
       .cursor = 6,
       .room = 4,
       .window = {.first = 2, .count = 4, .cells_after_cursor = 0}},
      {.name = "a wide character never split",
       .widths = {2, 2, 2},
       .cursor = 3,
       .room = 3,
       .window = {.first = 2, .count = 1, .cells_after_cursor = 0}},
      {.name = "an empty line", .widths = {}, .cursor = 0, .room = 5, .window = {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const VisibleWindow window = visible_window(c.widths, c.cursor, c.room);
    EXPECT_EQ(window.first, c.window.first);
    EXPECT_EQ(window.count, c.window.count);
    EXPECT_EQ(window.cells_after_cursor, c.window.cells_after_cursor);
  }
}

}  // namespace
}  // namespace korvani
