/*
 * Maps a Style to a fixed SGR sequence; the returned views point at string literals, so they stay
 * valid for the whole run.
 */
#include "terminal/style.h"

namespace korvani {

std::string_view style_code(Style style) {
  switch (style) {
    case Style::plain:
      return "";
    case Style::bold:
      return "\x1b[1m";
    case Style::dim:
      return "\x1b[2m";
    case Style::red:
      return "\x1b[31m";
    case Style::yellow:
      return "\x1b[33m";
    case Style::cyan:
      return "\x1b[36m";
    case Style::green:
      return "\x1b[32m";
    case Style::blue:
      return "\x1b[34m";
    case Style::magenta:
      return "\x1b[35m";
    case Style::bold_green:
      return "\x1b[1;32m";
    case Style::bold_red:
      return "\x1b[1;31m";
    case Style::bold_blue:
      return "\x1b[1;34m";
    case Style::bold_magenta:
      return "\x1b[1;35m";
  }
  // Reached only by a value outside the enumerators, as each case returns; it then counts as
  // plain.
  return "";
}

}  // namespace korvani
