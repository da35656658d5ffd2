#pragma once
// Choosing from a list with the arrow keys on a terminal in raw mode, for the select prompt.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/console.h"
#include "terminal/keys.h"

namespace korvani {

// The screen rows that lines of `widths` cells take once a terminal of `columns` columns
// has wrapped them (a line of no cells still takes one).
std::size_t rows_after_wrap(const std::vector<int>& widths, int columns);

// Shows `question` and `choices` on `console` and lets the user move with the arrow keys (or
// j and k) and choose with Enter, reading `keys` from a terminal already in raw mode.
// A change of the terminal's size draws the list again in place. Leaves one line behind: the
// question and the answer. No value when the user cancels (Ctrl-C, Esc, end of input).
std::optional<std::string> choose_from_list(KeyReader& keys, Console& console,
                                            std::string_view question,
                                            const std::vector<std::string>& choices);

}  // namespace korvani
