#pragma once
// UTF-8 decoding and cell widths shared by the terminal layer (not part of its public API).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korvani::utf8 {

// Returned by decode() for a byte that does not start a valid sequence.
inline constexpr char32_t kInvalid = 0xFFFFFFFF;

// The code point starting at `text[pos]`; advances `pos` past it. Strict: overlong forms,
// surrogates and values past U+10FFFF are invalid, and then `pos` advances by one byte.
char32_t decode(std::string_view text, std::size_t& pos);

// C0 controls, DEL and C1 controls.
bool is_control(char32_t cp);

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
