#pragma once
// The terminal control sequences the program writes, in one place.

#include <cstddef>
#include <string>
#include <string_view>

namespace korvani::escape {

inline constexpr std::string_view kEraseLine = "\r\x1b[2K";  // back to column 1, line erased
inline constexpr std::string_view kEraseBelow = "\x1b[J";    // from the cursor to the end
inline constexpr std::string_view kEraseToEnd = "\x1b[K";    // from the cursor to the line's end
inline constexpr std::string_view kBell = "\a";
inline constexpr std::string_view kHideCursor = "\x1b[?25l";
inline constexpr std::string_view kShowCursor = "\x1b[?25h";
inline constexpr std::string_view kReset = "\x1b[0m";  // every style off

inline std::string cursor_up(std::size_t lines) { return "\x1b[" + std::to_string(lines) + "A"; }
inline std::string cursor_left(int cells) { return "\x1b[" + std::to_string(cells) + "D"; }
inline std::string cursor_right(int cells) { return "\x1b[" + std::to_string(cells) + "C"; }

}  // namespace korvani::escape
