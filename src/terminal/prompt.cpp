#include "terminal/prompt.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <numeric>

#include "terminal/interrupt.h"
#include "terminal/keys.h"
#include "terminal/printable.h"
#include "terminal/terminal_mode.h"
#include "terminal/utf8.h"

namespace korvani {
namespace {

constexpr std::string_view kEraseLine = "\r\x1b[2K";
constexpr std::string_view kEraseBelow = "\x1b[J";

std::string cursor_up(std::size_t lines) { return "\x1b[" + std::to_string(lines) + "A"; }
std::string cursor_left(int cells) { return "\x1b[" + std::to_string(cells) + "D"; }

std::vector<Span> question_spans(std::string_view question) {
  return {{"? ", Style::green}, {std::string(question), Style::bold}};
}

// The line left behind once a question is over: the question and its answer, if any.
std::string answered_line(const Console& console, std::string_view question,
                          std::string_view answer) {
  auto spans = question_spans(question);
  if (!answer.empty()) spans.push_back({" " + std::string(answer), Style::cyan});
  return std::string(kEraseLine) + console.render(spans) + "\n";
}

std::optional<std::size_t> choice_number(std::string_view line, std::size_t count) {
  const auto first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  line = line.substr(first, line.find_last_not_of(" \t") - first + 1);
  if (line.size() > 9) return std::nullopt;
  std::size_t number = 0;
  for (char c : line) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<std::size_t>(c - '0');
  }
  if (number < 1 || number > count) return std::nullopt;
  return number - 1;
}

}  // namespace

Prompter::Prompter(int in_fd, Console& console, bool interactive)
    : in_fd_(in_fd), console_(console), interactive_(interactive) {}

std::optional<std::string> Prompter::select(std::string_view question,
                                            const std::vector<std::string>& choices) {
  if (choices.empty()) return std::nullopt;
  if (interactive_) {
    bool used_raw = false;
    auto answer = select_raw(question, choices, used_raw);
    if (used_raw) return answer;
  }
  return select_lines(question, choices);
}

std::optional<std::string> Prompter::text(std::string_view question,
                                          std::string_view default_value) {
  if (interactive_) {
    bool used_raw = false;
    auto answer = edit_raw(question, default_value, false, used_raw);
    if (used_raw) return answer;
  }
  return text_lines(question, default_value, false);
}

std::optional<std::string> Prompter::password(std::string_view question) {
  if (interactive_) {
    bool used_raw = false;
    auto answer = edit_raw(question, {}, true, used_raw);
    if (used_raw) return answer;
  }
  return text_lines(question, {}, true);
}

// ---- line mode ----

std::optional<std::string> Prompter::read_line() {
  for (;;) {
    const auto newline = pending_.find('\n');
    std::string line;
    if (newline != std::string::npos) {
      line = pending_.substr(0, newline);
      pending_.erase(0, newline + 1);
    } else if (eof_) {
      if (pending_.empty()) return std::nullopt;
      line = std::move(pending_);  // a last line without its newline
      pending_.clear();
    } else {
      char buffer[4096];
      const ssize_t n = read(in_fd_, buffer, sizeof buffer);
      if (n > 0) {
        pending_.append(buffer, static_cast<std::size_t>(n));
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        pollfd p{in_fd_, POLLIN, 0};
        poll(&p, 1, -1);
      } else {
        eof_ = true;  // end of input, or an error that ends it just the same
      }
      continue;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }
}

std::optional<std::string> Prompter::select_lines(std::string_view question,
                                                  const std::vector<std::string>& choices) {
  std::vector<std::vector<Span>> lines = {question_spans(question)};
  for (std::size_t i = 0; i < choices.size(); ++i) {
    lines.push_back({{"  " + std::to_string(i + 1) + ") ", Style::cyan}, {choices[i]}});
  }
  console_.print_lines(lines);
  const std::string ask = "Enter a number from 1 to " + std::to_string(choices.size()) + ":";
  for (;;) {
    console_.print({{ask, Style::bold}});
    const auto line = read_line();
    if (!line) return std::nullopt;
    for (const auto& choice : choices) {
      if (*line == choice) return choice;
    }
    if (auto index = choice_number(*line, choices.size())) return choices[*index];
    console_.print({{"\"" + *line + "\" is not one of the choices.", Style::red}});
  }
}

std::optional<std::string> Prompter::text_lines(std::string_view question,
                                                std::string_view default_value, bool secret) {
  // A terminal in line mode must not echo a password; off before the question shows, so
  // that nothing typed after it is echoed.
  std::optional<TerminalMode> hidden;
  if (secret && isatty(in_fd_)) hidden.emplace(in_fd_, TerminalMode::no_echo);
  auto spans = question_spans(question);
  if (!default_value.empty())
    spans.push_back({" (" + std::string(default_value) + ")", Style::dim});
  console_.print(spans);
  auto line = read_line();
  if (!line) return std::nullopt;
  if (line->empty() && !secret) return std::string(default_value);
  return line;
}

// ---- raw mode ----

std::optional<std::string> Prompter::select_raw(std::string_view question,
                                                const std::vector<std::string>& choices,
                                                bool& used_raw) {
  TerminalMode raw(in_fd_, TerminalMode::raw);
  used_raw = raw.active();
  if (!used_raw) return std::nullopt;
  HiddenCursor hidden(console_);

  const auto draw_choices = [&](std::size_t selected) {
    const int room = console_.width() > 3 ? console_.width() - 3 : 1 << 20;
    std::string bytes;
    for (std::size_t i = 0; i < choices.size(); ++i) {
      const std::string text(utf8::fit_prefix(printable(choices[i]), room));
      bytes += kEraseLine;
      bytes += i == selected ? console_.render({{"❯ " + text, Style::cyan}})
                             : console_.render({{"  " + text}});
      bytes += "\n";
    }
    return bytes;
  };

  std::size_t selected = 0;
  auto header = question_spans(question);
  header.push_back({" (Use arrow keys)", Style::dim});
  console_.write_raw(std::string(kEraseLine) + console_.render(header) + "\n" +
                     draw_choices(selected));
  std::optional<std::string> answer;
  for (bool done = false; !done;) {
    const Key key = read_key(in_fd_);
    const std::size_t before = selected;
    switch (key.kind) {
      case KeyKind::up:
        selected = selected == 0 ? choices.size() - 1 : selected - 1;
        break;
      case KeyKind::down:
        selected = (selected + 1) % choices.size();
        break;
      case KeyKind::character:
        if (key.text == "k") selected = selected == 0 ? choices.size() - 1 : selected - 1;
        if (key.text == "j") selected = (selected + 1) % choices.size();
        break;
      case KeyKind::enter:
        answer = choices[selected];
        done = true;
        break;
      case KeyKind::cancel:
      case KeyKind::escape:
      case KeyKind::end_of_input:
        done = true;
        break;
      default:
        break;
    }
    if (!done && selected != before) {
      console_.write_raw(cursor_up(choices.size()) + draw_choices(selected));
    }
  }
  // Replace the question and its list with one line: the question and the answer.
  console_.write_raw(cursor_up(choices.size() + 1) + std::string(kEraseBelow) +
                     answered_line(console_, question, answer.value_or("")));
  return answer;
}

std::optional<std::string> Prompter::edit_raw(std::string_view question,
                                              std::string_view default_value, bool secret,
                                              bool& used_raw) {
  TerminalMode raw(in_fd_, TerminalMode::raw);
  used_raw = raw.active();
  if (!used_raw) return std::nullopt;

  // The line as whole characters, and the cursor as an index into it.
  // The shown default is a named string: split_chars only points into it.
  const std::string shown_default = printable(default_value);
  std::vector<std::string> chars;
  for (const auto& c : utf8::split_chars(shown_default)) chars.emplace_back(c.bytes);
  std::size_t cursor = chars.size();
  const std::string prefix = console_.render(question_spans(question)) + " ";
  const int prefix_width = display_width(printable(question)) + 3;

  const auto shown = [&](const std::string& c) { return secret ? std::string("*") : c; };
  const auto redraw = [&] {
    std::vector<int> widths;
    for (const auto& c : chars) widths.push_back(display_width(shown(c)));
    // A line wider than the terminal scrolls sideways so that it never wraps.
    const int columns = console_.width();
    const int room = columns > prefix_width + 1 ? columns - prefix_width - 1 : 1 << 20;
    std::size_t first = 0;
    int before_cursor = std::accumulate(widths.begin(), widths.begin() + cursor, 0);
    while (before_cursor > room && first < cursor) before_cursor -= widths[first++];
    std::string visible;
    int used = 0;
    int after_cursor = 0;
    for (std::size_t i = first; i < chars.size() && used + widths[i] <= room; ++i) {
      visible += shown(chars[i]);
      used += widths[i];
      if (i >= cursor) after_cursor += widths[i];
    }
    std::string bytes = std::string(kEraseLine) + prefix + visible;
    if (after_cursor > 0) bytes += cursor_left(after_cursor);
    console_.write_raw(bytes);
  };

  redraw();
  for (;;) {
    const Key key = read_key(in_fd_);
    switch (key.kind) {
      case KeyKind::character:
        chars.insert(chars.begin() + static_cast<std::ptrdiff_t>(cursor++), key.text);
        break;
      case KeyKind::backspace:
        if (cursor > 0) chars.erase(chars.begin() + static_cast<std::ptrdiff_t>(--cursor));
        break;
      case KeyKind::del:
        if (cursor < chars.size()) chars.erase(chars.begin() + static_cast<std::ptrdiff_t>(cursor));
        break;
      case KeyKind::left:
        if (cursor > 0) --cursor;
        break;
      case KeyKind::right:
        if (cursor < chars.size()) ++cursor;
        break;
      case KeyKind::home:
        cursor = 0;
        break;
      case KeyKind::end:
        cursor = chars.size();
        break;
      case KeyKind::clear_line:
        chars.clear();
        cursor = 0;
        break;
      case KeyKind::enter: {
        std::string answer;
        for (const auto& c : chars) answer += c;
        if (answer.empty() && !secret) answer = default_value;
        const std::string masked(secret ? chars.size() : 0, '*');
        console_.write_raw(answered_line(console_, question, secret ? masked : answer));
        return answer;
      }
      case KeyKind::cancel:
      case KeyKind::end_of_input:
        console_.write_raw(answered_line(console_, question, ""));
        return std::nullopt;
      default:
        continue;  // nothing changed
    }
    redraw();
  }
}

}  // namespace korvani
