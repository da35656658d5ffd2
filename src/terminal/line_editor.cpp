#include "terminal/line_editor.h"

#include <numeric>

#include "terminal/cell_width.h"
#include "terminal/escapes.h"
#include "terminal/keys.h"
#include "terminal/printable.h"
#include "terminal/question_line.h"

namespace korvani {
namespace {

// The line as whole characters, and the cursor as an index into it.
struct Line {
  std::vector<std::string> chars;
  std::size_t cursor = 0;

  std::string text() const { return std::accumulate(chars.begin(), chars.end(), std::string()); }

  // True when `key` changed the line or the cursor.
  bool apply(const Key& key) {
    const auto at = [&](std::size_t i) { return chars.begin() + static_cast<std::ptrdiff_t>(i); };
    switch (key.kind) {
      case KeyKind::character:
        chars.insert(at(cursor++), key.text);
        return true;
      case KeyKind::backspace:
        if (cursor > 0) chars.erase(at(--cursor));
        return true;
      case KeyKind::del:
        if (cursor < chars.size()) chars.erase(at(cursor));
        return true;
      case KeyKind::left:
        if (cursor > 0) --cursor;
        return true;
      case KeyKind::right:
        if (cursor < chars.size()) ++cursor;
        return true;
      case KeyKind::home:
        cursor = 0;
        return true;
      case KeyKind::end:
        cursor = chars.size();
        return true;
      case KeyKind::clear_line:
        chars.clear();
        cursor = 0;
        return true;
      default:
        return false;
    }
  }
};

}  // namespace

VisibleWindow visible_window(const std::vector<int>& widths, std::size_t cursor, int room) {
  VisibleWindow window;
  int before_cursor = std::accumulate(widths.begin(), widths.begin() + cursor, 0);
  while (before_cursor > room && window.first < cursor) before_cursor -= widths[window.first++];
  int used = 0;
  for (std::size_t i = window.first; i < widths.size() && used + widths[i] <= room; ++i) {
    used += widths[i];
    ++window.count;
    if (i >= cursor) window.cells_after_cursor += widths[i];
  }
  return window;
}

std::optional<std::string> edit_line(int in_fd, Console& console, std::string_view question,
                                     std::string_view default_value, bool secret) {
  Line line;
  // The shown default is a named string: the graphemes only point into it.
  const std::string shown_default = printable(default_value);
  for (const Grapheme& g : split_graphemes(shown_default)) line.chars.emplace_back(g.bytes);
  line.cursor = line.chars.size();
  const std::string prefix = console.render(question_spans(question)) + " ";
  const int prefix_width = display_width(printable(question)) + 3;
  const auto shown = [&](const std::string& c) { return secret ? std::string("*") : c; };

  const auto redraw = [&] {
    std::vector<int> widths;
    for (const auto& c : line.chars) widths.push_back(display_width(shown(c)));
    const int columns = console.width();
    const int room = columns > prefix_width + 1 ? columns - prefix_width - 1 : 1 << 20;
    const VisibleWindow window = visible_window(widths, line.cursor, room);
    std::string bytes = std::string(escape::kEraseLine) + prefix;
    for (std::size_t i = window.first; i < window.first + window.count; ++i) {
      bytes += shown(line.chars[i]);
    }
    if (window.cells_after_cursor > 0) bytes += escape::cursor_left(window.cells_after_cursor);
    console.write_raw(bytes);
  };

  redraw();
  for (;;) {
    const Key key = read_key(in_fd);
    if (key.kind == KeyKind::enter) {
      std::string answer = line.text();
      if (answer.empty() && !secret) answer = default_value;
      const std::string masked(secret ? line.chars.size() : 0, '*');
      console.write_raw(answered_line(console, question, secret ? masked : answer));
      return answer;
    }
    if (key.kind == KeyKind::cancel || key.kind == KeyKind::end_of_input) {
      console.write_raw(answered_line(console, question, ""));
      return std::nullopt;
    }
    if (line.apply(key)) redraw();
  }
}

}  // namespace korvani
