#pragma once
// How many terminal cells text takes, from the full Unicode data (utf8proc): character widths
// and the boundaries of user-visible characters.

#include <string_view>
#include <vector>

namespace korvani {

// The number of terminal cells `text` takes: a wide character or an emoji counts two, a
// combining mark none. Call on printable text.
int display_width(std::string_view text);

// One user-visible character (an extended grapheme cluster: a base and its marks, or an
// emoji sequence) and the cells it takes.
struct Grapheme {
  std::string_view bytes;
  int width;
};
std::vector<Grapheme> split_graphemes(std::string_view text);

// The longest prefix of `text` that fits in `cells`, never cutting a character.
std::string_view fit_prefix(std::string_view text, int cells);

}  // namespace korvani
