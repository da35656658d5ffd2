#pragma once
// Cell widths of UTF-8 text, shared by the terminal layer (not part of its public API).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "util/utf8.h"

namespace korvani::utf8 {

// Terminal cells of one code point: 0 for controls, combining marks and zero-width
// characters, 2 for East Asian wide/fullwidth characters and emoji, 1 otherwise.
int codepoint_width(char32_t cp);

// One user-visible character: a code point with the zero-width code points after it, so
// a split between two of these never separates a mark from its base.
struct Char {
  std::string_view bytes;
  int width;
};
std::vector<Char> split_chars(std::string_view text);

// The longest prefix of `text` that fits in `cells`, never cutting a character.
std::string_view fit_prefix(std::string_view text, int cells);

}  // namespace korvani::utf8
