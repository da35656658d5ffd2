#pragma once
// iCalendar content lines (RFC 5545): TEXT values escaped, lines folded at 75 octets.

#include <string>
#include <string_view>

namespace korvani::icalendar {

// `value` as a TEXT value: backslash, semicolon and comma escaped; a line break (CR LF, CR
// or LF) becomes "\n"; other controls (C0 but tab, DEL, C1) are dropped; bytes that are not
// UTF-8 become U+FFFD. The result is valid UTF-8 with no control but tab.
std::string text_value(std::string_view value);

// Appends `line` to `out` ending in CR LF, folded so that no line passes 75 octets, the
// continuation lines beginning with one space. A fold never falls inside a UTF-8 character.
// `line` holds no line break (names, parameters and values as text_value gives them).
void append_line(std::string& out, std::string_view line);

}  // namespace korvani::icalendar
