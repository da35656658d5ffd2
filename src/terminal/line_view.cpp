#include "terminal/line_view.h"

#include <numeric>

#include "terminal/escapes.h"

namespace korvani {
namespace {

int cells(const std::vector<int>& widths, std::size_t from, std::size_t to) {
  const auto at = [&](std::size_t i) { return widths.begin() + static_cast<std::ptrdiff_t>(i); };
  return std::accumulate(at(from), at(to), 0);
}

std::string move_cursor(int from, int to) {
  if (to < from) return escape::cursor_left(from - to);
  if (to > from) return escape::cursor_right(to - from);
  return {};
}

// A character of no cells: a mark that a terminal draws onto the cell before it.
bool is_mark(const ShownLine& line, std::size_t i) {
  return i < line.chars.size() && line.widths[i] == 0;
}

}  // namespace

VisibleWindow visible_window(const std::vector<int>& widths, std::size_t cursor, int room,
                             std::size_t first) {
  VisibleWindow window;
  if (cells(widths, 0, widths.size()) <= room) {
    first = 0;
  } else if (cursor < first || cells(widths, first, cursor) > room) {
    // The cursor half a room in; at least the character before it shown when it fits.
    first = cursor;
    int before = 0;
    while (first > 0 && (before + widths[first - 1] <= room / 2 ||
                         (first == cursor && widths[first - 1] <= room))) {
      before += widths[--first];
    }
  }
  window.first = first;
  int used = 0;
  for (std::size_t i = first; i < widths.size() && used + widths[i] <= room; ++i) {
    used += widths[i];
    ++window.count;
    if (i >= cursor) window.cells_after_cursor += widths[i];
  }
  return window;
}

std::string redraw_line(const ShownLine& before, const ShownLine& after) {
  std::size_t same = 0;
  while (same < before.chars.size() && same < after.chars.size() &&
         before.chars[same] == after.chars[same]) {
    ++same;
  }
  // A terminal replaces a cell whole, marks and all: a change to a mark draws its cell again.
  while (same > 0 && (is_mark(before, same) || is_mark(after, same))) --same;
  std::string out;
  int at = before.cursor;
  if (same < before.chars.size() || same < after.chars.size()) {
    const int from = cells(after.widths, 0, same);
    out += move_cursor(at, from);
    at = from;
    for (std::size_t i = same; i < after.chars.size(); ++i) {
      out += after.chars[i];
      at += after.widths[i];
    }
    if (at < cells(before.widths, 0, before.widths.size())) out += escape::kEraseToEnd;
  }
  out += move_cursor(at, after.cursor);
  return out;
}

}  // namespace korvani
