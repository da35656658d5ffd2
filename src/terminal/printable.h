#pragma once
// Making outside text harmless to print on a terminal.

#include <string>
#include <string_view>

namespace korvani {

// `text` with every control character (C0, DEL, C1) shown as a visible escape such as
// "\x1b", and so are the characters that reorder or hide text: every default-ignorable code
// point (bidirectional controls such as U+202E, zero-width characters, tags, invisible
// operators, the soft hyphen, fillers, variation selectors) but the emoji and text presentation
// selectors U+FE0F and U+FE0E, and the line and paragraph separators U+2028 and U+2029, as
// "\u202e" or, beyond U+FFFF, "\U000e0041". Invalid UTF-8 bytes are replaced by U+FFFD.
// Printable text is unchanged; an escape takes one cell a character.
std::string printable(std::string_view text);

// The same for the inside of a JSON string literal: every escape is one JSON reads back, so C0
// and DEL as "\u007f" and a character beyond U+FFFF as its surrogate pair ("\udb40\udc41").
std::string printable_json(std::string_view text);

}  // namespace korvani
