#pragma once
// Small text helpers for every layer: ASCII only, whatever the locale says.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvani {

// Spaces, tabs, line ends, form feeds and vertical tabs.
inline constexpr std::string_view kBlanks = " \t\r\n\f\v";

// `text` without blanks at either end.
std::string_view trim(std::string_view text);

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool is_ascii_alnum(char c) { return is_digit(c) || is_ascii_letter(c); }
constexpr bool is_hex_digit(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// True when `text` is not empty and holds digits only.
bool all_digits(std::string_view text);

// Equal but for the case of ASCII letters.
bool iequals(std::string_view a, std::string_view b);

// `text` with its ASCII letters in lower case.
std::string ascii_lower(std::string_view text);

// The word of `known` that `word` most likely misspells: at most two edits away (a letter
// added, dropped, changed, or two swapped) and fewer than half its length; none when no word
// is that close, or `word` is one of them.
std::optional<std::string_view> closest_word(std::string_view word,
                                             const std::vector<std::string_view>& known);

// `value` with exactly two decimals, correctly rounded from its binary value, ties to even: how
// every report writes hours.
std::string two_decimals(double value);

}  // namespace korvani
