#pragma once
// Decoding UTF-8, strictly: what the terminal shows and what JSON accepts agree on it.

#include <cstddef>
#include <string>
#include <string_view>

namespace korvani::utf8 {

// Returned by decode() for a byte that does not start a valid sequence.
inline constexpr char32_t kInvalid = 0xFFFFFFFF;
// U+FFFD, which stands in for what could not be decoded.
inline constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The code point starting at `text[pos]`; advances `pos` past it. Strict: overlong forms,
// surrogates and values past U+10FFFF are invalid, and then `pos` advances by one byte.
char32_t decode(std::string_view text, std::size_t& pos);

// C0 controls, DEL and C1 controls.
bool is_control(char32_t cp);

// `text` on one line: a run of blanks that holds a line break or another control (U+2028 and
// U+2029 too) becomes one space, other runs stay as they are; none at either end. Bytes that
// are not UTF-8 are kept as they are.
std::string one_line(std::string_view text);

}  // namespace korvani::utf8
