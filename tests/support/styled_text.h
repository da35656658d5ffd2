#pragma once
// Styled output as the tests look for it, through the console's own styles: only the
// console's tests spell a style's bytes.

#include <string>
#include <string_view>

#include "terminal/style.h"

namespace korvani::test {

// `text` as the console prints it when it starts a piece in `style`.
inline std::string styled(Style style, std::string_view text) {
  return std::string(style_code(style)) + std::string(text);
}

// Whether `line` begins in `style`.
inline bool starts_in(std::string_view line, Style style) {
  return line.starts_with(style_code(style));
}

// Whether any style but plain switches on somewhere in `text` (bold_magenta is the last style).
inline bool shows_a_style(std::string_view text) {
  for (int style = 0; style <= static_cast<int>(Style::bold_magenta); ++style) {
    const std::string_view code = style_code(static_cast<Style>(style));
    if (!code.empty() && text.find(code) != std::string_view::npos) return true;
  }
  return false;
}

// A regular expression for a run of style switches (and resets) between two texts.
inline constexpr const char* kStyleSwitches = "(\x1b\\[[0-9;]*m)+";

}  // namespace korvani::test
