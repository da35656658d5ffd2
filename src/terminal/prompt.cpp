/*
 * Asks the user for a choice, a line or a password and hands back the answer. Each public method
 * first tries the raw-mode prompt when interactive_ is set, and turns to line mode only when that
 * reports NoRawMode. A cancelled raw prompt is an answer without a value, so it is returned and
 * not asked again. The two modes buffer input apart, in keys_ and pending_, and both outlive a
 * single prompt.
 */
#include "terminal/prompt.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "terminal/line_editor.h"
#include "terminal/question_line.h"
#include "terminal/select_list.h"
#include "terminal/terminal_mode.h"
#include "util/text.h"

namespace korvani {
namespace {

// Turns a typed number into an index: with 5 choices "3" gives 2, while "0" and "6" give no value.
// At most nine digits are taken, so the sum cannot overflow.
std::optional<std::size_t> choice_number(std::string_view line, std::size_t count) {
  line = trim(line);
  if (!all_digits(line) || line.size() > 9) return std::nullopt;
  std::size_t number = 0;
  for (char c : line) number = number * 10 + static_cast<std::size_t>(c - '0');
  if (number < 1 || number > count) return std::nullopt;
  return number - 1;
}

}  // namespace

// The console is kept by reference and must outlive the prompter; in_fd is used but not closed
// here.
Prompter::Prompter(int in_fd, Console& console, bool interactive)
    : in_fd_(in_fd), console_(console), interactive_(interactive), keys_(in_fd) {}

std::optional<std::string> Prompter::select(std::string_view question,
                                            const std::vector<std::string>& choices) {
  // The raw list takes its position modulo the number of choices, so an empty list must not get
  // that far.
  if (choices.empty() || !console_.writable()) return std::nullopt;
  // Keys typed while something else ran must not choose what the user has not yet seen.
  if (isatty(in_fd_)) tcflush(in_fd_, TCIFLUSH);
  keys_.discard();
  if (interactive_) {
    if (RawAnswer answer = select_raw(question, choices)) return std::move(*answer);
  }
  return select_lines(question, choices);
}

std::optional<std::string> Prompter::text(std::string_view question,
                                          std::string_view default_value) {
  if (!console_.writable()) return std::nullopt;
  if (interactive_) {
    if (RawAnswer answer = edit_raw(question, default_value, false)) return std::move(*answer);
  }
  return text_lines(question, default_value, false);
}

std::optional<std::string> Prompter::password(std::string_view question) {
  if (!console_.writable()) return std::nullopt;
  if (interactive_) {
    if (RawAnswer answer = edit_raw(question, {}, true)) return std::move(*answer);
  }
  return text_lines(question, {}, true);
}

// ---- line mode ----

std::optional<std::string> Prompter::read_line() {
  // Each pass returns a line, adds bytes to pending_, or sets eof_. Input "a\nb" gives "a", then
  // "b" once the input has ended, then no value.
  for (;;) {
    const auto newline = pending_.find('\n');
    std::string line;
    if (newline != std::string::npos) {
      line = pending_.substr(0, newline);
      pending_.erase(0, newline + 1);
    } else if (eof_) {
      if (pending_.empty()) return std::nullopt;
      line = std::move(pending_);  // a last line without its newline
      // A moved-from string may still hold text, which the next call would return as another line.
      pending_.clear();
    } else {
      char buffer[4096];
      const ssize_t n = read(in_fd_, buffer, sizeof buffer);
      if (n > 0) {
        pending_.append(buffer, static_cast<std::size_t>(n));
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        // A non-blocking descriptor with nothing to read: wait for input rather than spin.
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
    if (!console_.writable()) return std::nullopt;
    const auto line = read_line();
    if (!line) return std::nullopt;
    // The text of a choice is matched exactly and before any number, so with the choices "2" and
    // "1" the answer "2" picks the first.
    for (const auto& choice : choices) {
      if (*line == choice) return choice;
    }
    if (auto index = choice_number(*line, choices.size())) return choices[*index];
    console_.print({{"korvani: \"" + *line + "\" is not one of the choices.", Style::red}});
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
  if (!console_.writable()) return std::nullopt;
  auto line = read_line();
  if (!line) return std::nullopt;
  // An empty password is returned as it is, not taken as a request for a default.
  if (line->empty() && !secret) return std::string(default_value);
  return line;
}

// ---- raw mode ----

Prompter::RawAnswer Prompter::select_raw(std::string_view question,
                                         const std::vector<std::string>& choices) {
  // Declared before the hidden cursor and so destroyed after it: raw mode outlasts the hiding.
  TerminalMode raw(in_fd_, TerminalMode::raw);
  if (!raw.active()) return std::unexpected(NoRawMode{});
  HiddenCursor hidden(console_);
  return choose_from_list(keys_, console_, question, choices);
}

Prompter::RawAnswer Prompter::edit_raw(std::string_view question, std::string_view default_value,
                                       bool secret) {
  TerminalMode raw(in_fd_, TerminalMode::raw);
  // Checked before anything is drawn, so that the fallback to line mode does not show the question
  // twice.
  if (!raw.active()) return std::unexpected(NoRawMode{});
  return edit_line(keys_, console_, question, default_value, secret);
}

}  // namespace korvani
