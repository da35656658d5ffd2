#include "terminal/line_editor.h"

#include <numeric>

#include "terminal/cell_width.h"
#include "terminal/escapes.h"
#include "terminal/interrupt.h"
#include "terminal/line_view.h"
#include "terminal/printable.h"
#include "terminal/question_line.h"

namespace korvani {

EditedLine::EditedLine(std::string_view text, bool secret) : secret_(secret) {
  for (const Grapheme& g : split_graphemes(text)) insert(std::string(g.bytes));
}

void EditedLine::insert(std::string c) {
  const auto at = static_cast<std::ptrdiff_t>(cursor_);
  std::string shown = secret_ ? std::string("*") : printable(c);
  widths_.insert(widths_.begin() + at, display_width(shown));
  shown_.insert(shown_.begin() + at, std::move(shown));
  chars_.insert(chars_.begin() + at, std::move(c));
  ++cursor_;
}

void EditedLine::erase(std::size_t index) {
  const auto at = static_cast<std::ptrdiff_t>(index);
  chars_.erase(chars_.begin() + at);
  shown_.erase(shown_.begin() + at);
  widths_.erase(widths_.begin() + at);
}

bool EditedLine::apply(const Key& key) {
  switch (key.kind) {
    case KeyKind::character:
      if (chars_.size() >= kLineLimit) return false;
      insert(key.text);
      break;
    case KeyKind::backspace:
      if (cursor_ > 0) erase(--cursor_);
      break;
    case KeyKind::del:
      if (cursor_ < chars_.size()) erase(cursor_);
      break;
    case KeyKind::left:
      if (cursor_ > 0) --cursor_;
      break;
    case KeyKind::right:
      if (cursor_ < chars_.size()) ++cursor_;
      break;
    case KeyKind::home:
      cursor_ = 0;
      break;
    case KeyKind::end:
      cursor_ = chars_.size();
      break;
    case KeyKind::clear_line:
      chars_.clear();
      shown_.clear();
      widths_.clear();
      cursor_ = 0;
      break;
    default:
      break;
  }
  return true;
}

std::string EditedLine::text() const {
  return std::accumulate(chars_.begin(), chars_.end(), std::string());
}

namespace {

// The line as drawn after the question on a terminal of some width, and the bytes that
// bring the terminal up to date with the line.
class LineScreen {
 public:
  LineScreen(Console& console, std::string_view question)
      : console_(console),
        prefix_(console.render(question_spans(question)) + " "),
        prefix_width_(display_width(printable(question)) + 3) {}

  // What changed since the last call; all of it the first time, after a change of width and
  // after forget().
  std::string update(const EditedLine& line) {
    const int columns = console_.width();
    std::string bytes;
    if (!drawn_ || columns != columns_) {
      bytes = back_to_start(columns);
      bytes.append(prefix_);
      shown_ = {};
      drawn_ = true;
      columns_ = columns;
    }
    const int room = columns > prefix_width_ + 1 ? columns - prefix_width_ - 1 : 1 << 20;
    const VisibleWindow window = visible_window(line.widths(), line.cursor(), room, first_);
    first_ = window.first;
    ShownLine now;
    const auto from = static_cast<std::ptrdiff_t>(window.first);
    const auto to = from + static_cast<std::ptrdiff_t>(window.count);
    now.chars.assign(line.shown().begin() + from, line.shown().begin() + to);
    now.widths.assign(line.widths().begin() + from, line.widths().begin() + to);
    now.cursor =
        std::accumulate(now.widths.begin(), now.widths.end(), 0) - window.cells_after_cursor;
    bytes += redraw_line(shown_, now);
    shown_ = std::move(now);
    return bytes;
  }

  // What was drawn is gone (the program was stopped): the next update draws it all from the
  // cursor's line.
  void forget() { drawn_ = false; }

 private:
  // To the start of the line as drawn, erasing it: a terminal narrower than it was drawn
  // for has rewrapped it, and the cursor is on the row that holds its cell.
  std::string back_to_start(int columns) const {
    if (!drawn_) return std::string(escape::kEraseLine);
    int rows = 0;
    if (columns > 0) {
      const int cell = prefix_width_ + shown_.cursor;
      const bool at_end =
          shown_.cursor == std::accumulate(shown_.widths.begin(), shown_.widths.end(), 0);
      rows = cell / columns - (at_end && cell > 0 && cell % columns == 0 ? 1 : 0);
    }
    std::string bytes = "\r";
    if (rows > 0) bytes += escape::cursor_up(static_cast<std::size_t>(rows));
    bytes += escape::kEraseBelow;
    return bytes;
  }

  Console& console_;
  const std::string prefix_;
  const int prefix_width_;
  bool drawn_ = false;
  int columns_ = 0;
  std::size_t first_ = 0;
  ShownLine shown_;
};

}  // namespace

std::optional<std::string> edit_line(KeyReader& keys, Console& console, std::string_view question,
                                     std::string_view default_value, bool secret) {
  EditedLine line(default_value, secret);
  LineScreen screen(console, question);
  take_terminal_events();  // an earlier continue: the line is drawn from here anyway
  bool refusing = false;   // the last key was refused: the bell has rung for it
  bool ring = false;
  for (;;) {
    // Keys that came together are drawn once, when all of them are taken.
    if (!keys.has_pending()) {
      std::string bytes = screen.update(line);
      if (ring) bytes += escape::kBell;
      ring = false;
      if (!bytes.empty()) console.write_raw(bytes);
    }
    const Key key = keys.next();
    if (key.kind == KeyKind::enter) {
      std::string answer = line.text();
      if (answer.empty() && !secret) answer = default_value;
      const std::string masked(secret ? line.size() : 0, '*');
      console.write_raw(answered_line(console, question, secret ? masked : answer));
      return answer;
    }
    if (key.kind == KeyKind::suspend) {
      suspend();
      continue;
    }
    if (key.kind == KeyKind::continued) {
      screen.forget();
      continue;
    }
    if (key.kind == KeyKind::cancel || key.kind == KeyKind::end_of_input) {
      console.write_raw(answered_line(console, question, ""));
      return std::nullopt;
    }
    // One ring for a run of refused keys, however long the paste that runs over.
    const bool refused = !line.apply(key);
    ring = ring || (refused && !refusing);
    refusing = refused;
  }
}

}  // namespace korvani
