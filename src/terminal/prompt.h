#pragma once
// The three kinds of terminal question. Each returns the answer, or no value when the
// user cancels (Ctrl-C or Esc on a terminal, end of input in line mode).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/console.h"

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
  std::optional<std::string> read_line();

  int in_fd_;
  Console& console_;
  bool interactive_;
  std::string pending_;  // line mode: bytes read past the current line
  bool eof_ = false;
};

}  // namespace korvani
