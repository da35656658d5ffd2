#pragma once
// Making outside text harmless to print on a terminal.

#include <string>
#include <string_view>

namespace korvani {

// `text` with every control character (C0, DEL, C1) shown as a visible escape such as
// "\x1b", and so are the characters that reorder or hide text (bidirectional controls such
// as U+202E, zero-width spaces and joiners, U+FEFF) as "\u202e". Invalid UTF-8 bytes are
// replaced by U+FFFD. Printable text is unchanged.
std::string printable(std::string_view text);

}  // namespace korvani
