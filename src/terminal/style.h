#pragma once
// The styles the program prints with, and styled pieces of a line.

#include <string>
#include <string_view>

namespace korvani {

enum class Style {
  plain,
  bold,
  dim,
  red,
  yellow,
  cyan,
  green,
  blue,
  magenta,
  bold_green,
  bold_red,
  bold_blue,
  bold_magenta,
};

// One piece of a line and the style it is shown in.
struct Span {
  std::string text;
  Style style = Style::plain;
};

// The SGR escape sequence that switches to `style` ("" for plain).
std::string_view style_code(Style style);

}  // namespace korvani
