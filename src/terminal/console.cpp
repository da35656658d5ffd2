#include "terminal/console.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "terminal/cell_width.h"
#include "terminal/escapes.h"
#include "terminal/interrupt.h"
#include "terminal/printable.h"
#include "terminal/terminal_caps.h"

namespace korvani {
namespace {

// The spans after the first (the mark, which may be written again alone) with those of the
// same style as the one before joined: the text reads as one in what is written.
std::vector<Span> joined_after_mark(std::vector<Span> spans) {
  std::vector<Span> out;
  for (Span& span : spans) {
    if (out.size() >= 2 && out.back().style == span.style) {
      out.back().text += span.text;
    } else {
      out.push_back(std::move(span));
    }
  }
  return out;
}

}  // namespace

Console::Console(std::FILE* out, ConsoleOptions options) : out_(out), options_(options) {}

std::string Console::render(const std::vector<Span>& spans) const {
  std::string out;
  for (const Span& span : spans) {
    const std::string text = printable(span.text);
    if (text.empty()) continue;
    const std::string_view code = options_.color ? style_code(span.style) : std::string_view{};
    if (code.empty()) {
      out += text;
    } else {
      out.append(code).append(text).append(escape::kReset);
    }
  }
  return out;
}

void Console::print(const std::vector<Span>& spans) { print_lines({spans}); }

void Console::print(std::initializer_list<Span> spans) { print_lines({std::vector<Span>(spans)}); }

void Console::print_lines(const std::vector<std::vector<Span>>& lines) {
  std::string out;
  for (const auto& line : lines) out.append(render(line)).push_back('\n');
  std::lock_guard lock(mutex_);
  // The status line is taken away, the lines written whole, and the status drawn again
  // below them, all in one write.
  std::string bytes;
  if (status_shown_) erase_status_locked(bytes);
  bytes += out;
  draw_status_locked(bytes);
  emit_locked(bytes);
}

void Console::write_raw(std::string_view bytes) {
  std::lock_guard lock(mutex_);
  emit_locked(std::string(bytes));
}

int Console::width() const {
  if (!options_.terminal) return 0;
  if (options_.columns > 0) return options_.columns;
  return terminal_columns(fileno(out_));
}

void Console::set_status_line(std::vector<Span> status, StatusFit fit) {
  std::lock_guard lock(mutex_);
  status_ = std::move(status);
  status_fit_ = fit;
  if (!options_.cursor_control) return;
  std::string bytes;
  if (status_shown_ && update_status_mark_locked(bytes)) {
    emit_locked(bytes);
    return;
  }
  if (status_shown_) erase_status_locked(bytes);
  if (status_.empty()) narrowest_ = 0;  // the next status line starts from the width of then
  const bool showing_cursor = status_.empty() && cursor_hidden_;
  if (showing_cursor) {
    bytes += escape::kShowCursor;
    cursor_hidden_ = false;
  }
  draw_status_locked(bytes);
  emit_locked(bytes);
  // Only once the cursor is shown again: a signal before that must still show it.
  if (showing_cursor) set_status_line_visible(fileno(out_), false);
}

void Console::clear_status_line() { set_status_line({}); }

void Console::redraw_status_line() {
  std::lock_guard lock(mutex_);
  if (!options_.cursor_control || status_.empty()) return;
  std::string bytes;
  if (status_shown_) erase_status_locked(bytes);
  draw_status_locked(bytes);
  emit_locked(bytes);
}

void Console::erase_status_locked(std::string& out) {
  // From the line's start down: the rows a narrower terminal has rewrapped it into included.
  out.append("\r").append(escape::kEraseBelow);
  status_shown_ = false;
}

std::vector<Span> Console::fit_status_locked() {
  // One cell less than the narrowest the terminal has been while the line shows: it never
  // wraps, and a terminal that narrows as far again has nothing to rewrap, even when it tells
  // of its new width only after it has rewrapped what it holds.
  const int columns = width();
  if (columns > 0 && (narrowest_ == 0 || columns < narrowest_)) narrowest_ = columns;
  int room = narrowest_ > 1 ? narrowest_ - 1 : -1;
  std::vector<Span> fitted;
  for (const Span& span : status_) fitted.push_back({printable(span.text), span.style});
  if (room >= 0 && status_fit_ == StatusFit::keep_last && fitted.size() >= 3) {
    const int kept = display_width(fitted.front().text) + display_width(fitted.back().text);
    if (kept <= room) {
      shorten_middle(fitted, room - kept);
      return joined_after_mark(std::move(fitted));
    }
    // Not even the counter fits whole: what fits of it, before any of the text.
    for (std::size_t i = 1; i + 1 < fitted.size(); ++i) fitted[i].text.clear();
  }
  for (Span& span : fitted) {
    std::string& text = span.text;
    if (room >= 0) {
      text = std::string(fit_prefix(text, room));
      room -= display_width(text);
    }
  }
  return joined_after_mark(std::move(fitted));
}

void Console::shorten_middle(std::vector<Span>& spans, int room) const {
  int middle = 0;
  for (std::size_t i = 1; i + 1 < spans.size(); ++i) middle += display_width(spans[i].text);
  if (middle <= room) return;
  const std::string_view ellipsis = options_.unicode ? "…" : "...";
  int left = std::max(0, room - display_width(ellipsis));
  bool ended = room < display_width(ellipsis);  // no room even for the ellipsis
  for (std::size_t i = 1; i + 1 < spans.size(); ++i) {
    std::string& text = spans[i].text;
    if (ended) {
      text.clear();
      continue;
    }
    if (display_width(text) <= left) {
      left -= display_width(text);
      continue;
    }
    text = std::string(fit_prefix(text, left)) + std::string(ellipsis);
    ended = true;
  }
}

void Console::draw_status_locked(std::string& out) {
  if (!options_.cursor_control || status_.empty()) return;
  if (!cursor_hidden_) {
    set_status_line_visible(fileno(out_), true);
    out += escape::kHideCursor;
    cursor_hidden_ = true;
  }
  drawn_status_ = fit_status_locked();
  drawn_continues_ = continue_count();
  out.append(render(drawn_status_)).push_back('\r');
  status_shown_ = true;
}

bool Console::update_status_mark_locked(std::string& out) {
  // Nothing erased: an erase is right whatever the terminal's width, but a redraw is right
  // only at the width the terminal has by the time it gets it, which may not be the one told.
  if (status_.empty()) return false;
  // A stop erased the line, and the shell has written below it since.
  if (continue_count() != drawn_continues_) return false;
  std::vector<Span> fitted = fit_status_locked();
  const auto same = [](const Span& a, const Span& b) {
    return a.text == b.text && a.style == b.style;
  };
  if (fitted.size() != drawn_status_.size() ||
      !std::equal(fitted.begin() + 1, fitted.end(), drawn_status_.begin() + 1, same) ||
      display_width(fitted.front().text) != display_width(drawn_status_.front().text)) {
    return false;
  }
  out.append(render({fitted.front()})).push_back('\r');
  drawn_status_ = std::move(fitted);
  return true;
}

void Console::emit_locked(const std::string& out) {
  const TerminalWrite write;
  if (out.empty() || !write.allowed()) return;
  errno = 0;
  const bool written = std::fwrite(out.data(), 1, out.size(), out_) == out.size();
  if (written && std::fflush(out_) == 0) return;
  const int error = errno != 0 ? errno : EIO;
  std::clearerr(out_);
  if (write_error_.load() == 0) write_error_.store(error);
}

}  // namespace korvani
