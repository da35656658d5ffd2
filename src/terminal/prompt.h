#pragma once
// The three kinds of terminal question. Each returns the answer, or no value when the
// user cancels (Ctrl-C or Esc on a terminal, end of input in line mode) or when the question
// cannot be written (no one would see it).

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/console.h"
#include "terminal/keys.h"

namespace korvani {

class Prompter {
 public:
  // Reads answers from `in_fd`; questions go through `console`. `interactive` (standard
  // input and output are terminals) selects the raw-mode prompts, otherwise line mode.
  Prompter(int in_fd, Console& console, bool interactive);

  // One of `choices`, returned as its text.
  std::optional<std::string> select(std::string_view question,
                                    const std::vector<std::string>& choices);
  // One line; an empty answer (or Enter on the pre-filled default) gives `default_value`.
  std::optional<std::string> text(std::string_view question, std::string_view default_value = {});
  // One line, never echoed in the clear.
  std::optional<std::string> password(std::string_view question);

 private:
  // Line mode: the next line of input without its "\n" (and "\r"); no value at the end.
  std::optional<std::string> read_line();
  std::optional<std::string> select_lines(std::string_view question,
                                          const std::vector<std::string>& choices);
  std::optional<std::string> text_lines(std::string_view question, std::string_view default_value,
                                        bool secret);
  // Raw mode, on the terminal: the answer (none when cancelled), or NoRawMode when the
  // terminal refused raw mode and nothing was asked.
  struct NoRawMode {};
  using RawAnswer = std::expected<std::optional<std::string>, NoRawMode>;
  RawAnswer select_raw(std::string_view question, const std::vector<std::string>& choices);
  RawAnswer edit_raw(std::string_view question, std::string_view default_value, bool secret);

  int in_fd_;
  Console& console_;
  bool interactive_;
  KeyReader keys_;       // raw mode: keys read past one prompt are the next one's
  std::string pending_;  // line mode: bytes read past the current line
  bool eof_ = false;
};

}  // namespace korvani
